// How a text becomes dictionary words: splitting, normalisation, stop words,
// length limits and cuts, and the comma text handed to the routines.
#include <gtest/gtest.h>

#include "data/query.h"
#include "search/dicionario.h"
#include "support/banco_teste.h"
#include "search/dicionario_apoio.h"

namespace kalmoro::search {
namespace {

using teste::OpcoesDoTeste;

// Each call uses a fresh TDicionario, so no words or cached stop words carry over between calls
// within a test.
class DicionarioPalavras : public teste::BancoTeste {
 protected:
  std::vector<std::string> Palavras(const std::string& texto, int tipo = kCampoTitulo) {
    TDicionario d(false);
    d.ExtraiPalavras(texto, tipo);
    return d.Lista(tipo).Palavras();
  }
};

using V = std::vector<std::string>;

// With 'e' as a stop word, it is dropped.
TEST_P(DicionarioPalavras, TitleWithAccentsAndAShortWord) {
  data::ExecQuery("insert into stop_words (Descricao) values ('e')");
  EXPECT_EQ(Palavras("Administração pública: teoria e prática"), (V{"ADMINISTRACAO", "PUBLICA", "TEORIA", "PRATICA"}));
  data::ExecQuery("delete from stop_words");
  // Too short whether or not it is a stop word.
  EXPECT_EQ(Palavras("Administração pública: teoria e prática"), (V{"ADMINISTRACAO", "PUBLICA", "TEORIA", "PRATICA"}));
}

// Stop words are stored uppercase. PalavraIgnorada ignores case but not accents, so "São" does not
// match SAO. Extraction checks each word as written, before accents are removed. That means "SAO"
// and "sao" are dropped, while "São" is kept and becomes SAO. SP is too short.
TEST_P(DicionarioPalavras, StopWordsMatchTheWordAsWrittenIgnoringCaseOnly) {
  data::ExecQuery("insert into stop_words (Descricao) values ('são')");
  TDicionario d(false);
  EXPECT_EQ(d.StopWords(), V{"SAO"});
  EXPECT_TRUE(d.PalavraIgnorada("SAO"));
  EXPECT_TRUE(d.PalavraIgnorada("sao"));
  EXPECT_TRUE(d.PalavraIgnorada("Sao"));
  EXPECT_FALSE(d.PalavraIgnorada("São"));
  d.ExtraiPalavras("SAO sao São Paulo (SP)", kCampoGeral);
  EXPECT_EQ(d.Lista(kCampoGeral).Palavras(), (V{"SAO", "PAULO"}));
}

// Without PalavraCurta, two-letter words are dropped. With it, they are kept, but single letters
// are still dropped. The OpcoesDoTeste scope puts the earlier options back when the test ends.
TEST_P(DicionarioPalavras, TwoLetterWordsOnlyWithPalavraCurta) {
  EXPECT_EQ(Palavras("São Paulo (SP)"), (V{"SAO", "PAULO"}));
  data::OpcoesInstalacao o;
  o.PalavraCurta = true;
  OpcoesDoTeste opcoes(o);
  EXPECT_EQ(Palavras("São Paulo (SP) e a"), (V{"SAO", "PAULO", "SP"}));
}

// A word longer than 50 characters is dropped whole, not truncated. The count is in characters, so
// 50 "ã" (100 bytes in UTF-8) still fit.
TEST_P(DicionarioPalavras, WordLengthLimitCountsCharacters) {
  const std::string w50(50, 'x'), w51(51, 'y');
  EXPECT_EQ(Palavras(w50 + " " + w51), V{std::string(50, 'X')});
  // 50 accented letters are 100 bytes but still 50 characters.
  std::string acentos;
  for (int i = 0; i < 50; ++i) acentos += "ã";
  EXPECT_EQ(Palavras(acentos), V{std::string(50, 'A')});
  EXPECT_EQ(Palavras(acentos + "ã"), V{});
}

TEST_P(DicionarioPalavras, SeparatorsQuotesAndWhatStaysInsideWords) {
  struct Caso {
    std::string texto;
    V palavras;
  };
  // The apostrophe and double quote are removed from inside words. The listed punctuation, CR, LF
  // and blanks all split words. Hyphen, slash, digits and tab stay inside a word. "um" is too
  // short. The listed lowercase accented letters become plain capitals, but the uppercase accented
  // letters keep their marks.
  const Caso casos[] = {
      {"d'água \"citação\"", {"DAGUA", "CITACAO"}},
      {"um!dois#tres$quatro%cinco(seis)sete,oito.nove:dez;onze?doze[treze]quatorze@quinze",
       {"DOIS", "TRES", "QUATRO", "CINCO", "SEIS", "SETE", "OITO", "NOVE", "DEZ", "ONZE", "DOZE", "TREZE", "QUATORZE",
        "QUINZE"}},
      {"linha\r\noutra   linha", {"LINHA", "OUTRA"}},
      {"auto-estima e/ou 1998 tab\tdentro", {"AUTO-ESTIMA", "E/OU", "1998", "TAB\tDENTRO"}},
      {"ÄËÎÏÑÖÙÛ àçéíóõúü", {"ÄËÎÏÑÖÙÛ", "ACEIOOUU"}},
      {"", {}},
      {" ,.;; ", {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Palavras(c.texto), c.palavras) << c.texto;
}

// Duplicates are detected after normalisation and the first occurrence keeps its place. Brasíl
// becomes BRASIL, while Brasîl becomes BRASÎL and so counts as another word. A word already filed
// under subject is still added to title.
TEST_P(DicionarioPalavras, AWordIsKeptOncePerKindButInEveryKind) {
  TDicionario d(false);
  d.ExtraiPalavras("Brasil brasil BRASIL Brasíl Brasîl", kCampoAssunto);
  d.ExtraiPalavras("Brasil", kCampoTitulo);
  d.ExtraiPalavras("Brasil outra vez", kCampoAssunto);
  EXPECT_EQ(d.Lista(kCampoAssunto).Palavras(), (V{"BRASIL", "BRASÎL", "OUTRA", "VEZ"}));
  EXPECT_EQ(d.Lista(kCampoTitulo).Palavras(), V{"BRASIL"});
  d.LimpaListas();
  for (int k = 1; k <= kTiposCampo; ++k) EXPECT_TRUE(d.Lista(k).Vazia());
}

// The text is cut by character count before it is split: 5000 characters for the title and general
// kinds, 60000 for abstracts. "ab" is too short, so the first word kept is P100000.
TEST_P(DicionarioPalavras, LongTextsAreCutBeforeSplitting) {
  // "ab " then distinct 8-character units "p100000 ", "p100001 ", ...
  auto texto = [](size_t caracteres) {
    std::string t = "ab ";
    for (int i = 0; t.size() < caracteres; ++i) t += "p" + std::to_string(100000 + i) + " ";
    return t.substr(0, caracteres);
  };
  TDicionario d(false);
  // 5000 = 3 + 624 * 8 + 5: the 625th word is cut to "p1006".
  d.ExtraiPalavras(texto(7000), kCampoGeral);
  ASSERT_EQ(d.Lista(kCampoGeral).Tamanho(), 625u);
  EXPECT_EQ(d.Lista(kCampoGeral).Palavras()[623], "P100623");
  EXPECT_EQ(d.Lista(kCampoGeral).Palavras().back(), "P1006");
  // Abstracts keep 60000 = 3 + 7499 * 8 + 5.
  d.ExtraiPalavras(texto(70000), kCampoResumo);
  ASSERT_EQ(d.Lista(kCampoResumo).Tamanho(), 7500u);
  EXPECT_EQ(d.Lista(kCampoResumo).Palavras().back(), "P1074");
  // The cut counts characters, not bytes: 4995 "ç" (one word, too long),
  // a blank and the first 4 letters of the last word.
  std::string acentos;
  for (int i = 0; i < 4995; ++i) acentos += "ç";
  // 4995 + 1 + 4 = 5000 characters, although the 4995 "ç" take 9990 bytes.
  d.ExtraiPalavras(acentos + " abcdefghij", kCampoTitulo);
  EXPECT_EQ(d.Lista(kCampoTitulo).Palavras(), V{"ABCD"});
}

// Words are joined with commas. A word that contains a blank or a control character is wrapped in
// double quotes. For example, 3 + 11 + 1 + 6 + 1 + 8 gives the 30 characters expected.
TEST_P(DicionarioPalavras, CommaTextQuotesWordsWithBlanksOrControls) {
  ListaPalavras l;
  EXPECT_EQ(l.TextoVirgulas(), "");
  l.Adiciona("UM");
  EXPECT_EQ(l.TextoVirgulas(), "UM");
  l.Adiciona("DOIS\tTRES");
  l.Adiciona("QUATRO");
  l.Adiciona(std::string("CINCO\x01", 6));
  EXPECT_EQ(l.TextoVirgulas(), std::string("UM,\"DOIS\tTRES\",QUATRO,\"CINCO\x01\"", 30));
}

// The text may be separated by commas or blanks. It counts as ignored only if every word is too
// short or is a stop word, matched without regard to case. An empty text counts as all ignored.
TEST_P(DicionarioPalavras, SoPalavrasIgnoradas) {
  data::ExecQuery("insert into stop_words (Descricao) values ('para')");
  TDicionario d(false);
  EXPECT_TRUE(d.SoPalavrasIgnoradas(""));
  EXPECT_TRUE(d.SoPalavrasIgnoradas("de,a,PARA"));
  EXPECT_TRUE(d.SoPalavrasIgnoradas("de a para"));
  EXPECT_FALSE(d.SoPalavrasIgnoradas("de,a,casa"));
  EXPECT_FALSE(d.SoPalavrasIgnoradas("\"de casa\""));
}

// A missing stop_words table leaves the list empty rather than raising an error, so PARA is kept.
TEST_P(DicionarioPalavras, UnreadableStopWordsAreNoError) {
  data::ExecQuery("drop table stop_words");
  TDicionario d(false);
  EXPECT_TRUE(d.StopWords().empty());
  d.ExtraiPalavras("para casa", kCampoTitulo);
  EXPECT_EQ(d.Lista(kCampoTitulo).Palavras(), (V{"PARA", "CASA"}));
}

KALMORO_TESTE_MOTORES(DicionarioPalavras);

}  // namespace
}  // namespace kalmoro::search
