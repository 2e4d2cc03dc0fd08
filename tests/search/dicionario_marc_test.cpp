// Which MARC fields and subfields feed which field kind, and reading the
// words of a stored MARC XML text.
#include <gtest/gtest.h>

#include "search/dicionario.h"
#include "search/marc_rotas.h"
#include "support/banco_teste.h"
#include "search/dicionario_apoio.h"

namespace kalmoro::search {
namespace {

using teste::MarcXml;
using V = std::vector<std::string>;

// Tipo(tag, code) returns the field kind, or 0 when the subfield is not indexed. Several tags
// split their subfields across kinds: in 245, a/b/p go to title, c to author, h to general, and n
// and d are dropped. For 697, any code, even an empty one, goes to subject. Unknown tags, tags
// that are not three digits, and codes longer than one character all give 0.
TEST(TabelaRoteamentoMarc, SplitTagsAndUnlistedCodes) {
  const TabelaRoteamentoMarc& t = TabelaRoteamentoMarc::Instancia();
  struct Caso {
    const char* tag;
    const char* codigo;
    int tipo;
  };
  const Caso casos[] = {
      {"245", "a", kCampoTitulo}, {"245", "b", kCampoTitulo}, {"245", "p", kCampoTitulo},
      {"245", "c", kCampoAutor},  {"245", "h", kCampoGeral},  {"245", "n", 0}, {"245", "d", 0},
      {"260", "b", kCampoEditora}, {"260", "a", kCampoGeral}, {"260", "c", kCampoGeral}, {"260", "d", 0},
      {"780", "s", kCampoTitulo}, {"780", "t", kCampoTitulo}, {"780", "a", 0},
      {"773", "a", kCampoAutor},  {"773", "t", kCampoTitulo}, {"777", "a", kCampoAutor}, {"777", "q", kCampoTitulo},
      {"774", "a", kCampoAutor},  {"774", "t", 0},
      {"100", "a", kCampoAutor},  {"100", "e", 0},            {"490", "a", kCampoTitulo}, {"490", "v", 0},
      {"440", "v", kCampoSerie},  {"520", "a", kCampoResumo}, {"520", "b", 0},
      {"650", "x", kCampoAssunto}, {"697", "9", kCampoAssunto}, {"697", "", kCampoAssunto},
      {"654", "2", kCampoGeral},  {"654", "a", 0},
      {"505", "t", kCampoGeral},  {"590", "a", kCampoGeral},  {"856", "u", kCampoGeral}, {"040", "a", kCampoGeral},
      {"020", "a", 0},            {"041", "a", 0},            {"999", "a", 0}, {"24", "a", 0}, {"ABC", "a", 0},
      {"245", "ab", 0},
  };
  for (const Caso& c : casos) EXPECT_EQ(t.Tipo(c.tag, c.codigo), c.tipo) << c.tag << " " << c.codigo;
  // The tag 800 is known to the table even though none of the cases above uses it. ISBN tag 020 is
  // not, so a MARC ISBN never reaches the ISBN kind.
  EXPECT_TRUE(t.TemTag("800"));
  EXPECT_FALSE(t.TemTag("020"));
}

class DicionarioMarc : public teste::BancoTeste {};

// Words are listed in field order, then subfield order. That puts 780s/780t after the 245 words in
// the title list. 245n, 780a and 020a are dropped, and DE is too short to keep.
TEST_P(DicionarioMarc, FieldsGoToTheirKinds) {
  TDicionario d(true);
  const std::string xml = MarcXml({
      {"245", {{"a", "Memórias póstumas"}, {"b", "romance"}, {"c", "Machado de Assis"}, {"h", "recurso eletrônico"},
               {"n", "volume"}, {"p", "parte primeira"}}},
      {"260", {{"a", "Rio de Janeiro"}, {"b", "Garnier"}, {"c", "1881"}}},
      {"780", {{"a", "Ignorado"}, {"s", "Série anterior"}, {"t", "Título anterior"}}},
      {"650", {{"a", "Literatura brasileira"}, {"x", "Crítica"}}},
      {"520", {{"a", "Resumo breve"}}},
      {"440", {{"a", "Clássicos"}, {"v", "123"}}},
      {"020", {{"a", "8535902775"}}},
  });
  ASSERT_TRUE(d.LePalavrasMarc(xml));
  EXPECT_EQ(d.Lista(kCampoTitulo).Palavras(),
            (V{"MEMORIAS", "POSTUMAS", "ROMANCE", "PARTE", "PRIMEIRA", "SERIE", "ANTERIOR", "TITULO"}));
  EXPECT_EQ(d.Lista(kCampoAutor).Palavras(), (V{"MACHADO", "ASSIS"}));
  EXPECT_EQ(d.Lista(kCampoGeral).Palavras(), (V{"RECURSO", "ELETRONICO", "RIO", "JANEIRO", "1881"}));
  EXPECT_EQ(d.Lista(kCampoEditora).Palavras(), V{"GARNIER"});
  EXPECT_EQ(d.Lista(kCampoAssunto).Palavras(), (V{"LITERATURA", "BRASILEIRA", "CRITICA"}));
  EXPECT_EQ(d.Lista(kCampoResumo).Palavras(), (V{"RESUMO", "BREVE"}));
  EXPECT_EQ(d.Lista(kCampoSerie).Palavras(), (V{"CLASSICOS", "123"}));  // v is listed for 440
  EXPECT_TRUE(d.Lista(kCampoISBN).Vazia());
  EXPECT_TRUE(d.Lista(kCampoIdioma).Vazia());
}

// Only DF elements with a T attribute are read. Inside them, a subfield's code comes from its S
// attribute, whatever the element is called. The control field, the element named Outro and the DF
// without T add nothing. The € and & characters yield no words.
TEST_P(DicionarioMarc, SubfieldsAreReadByPositionWhateverTheirNames) {
  TDicionario d(true);
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><M><L>x</L><CF T=\"008\">cabeçalho</CF>"
      "<DF T=\"245\" I1=\"1\" I2=\"0\"><X S=\"a\">Primeiro</X><S245c S=\"c\" CE=\"12\">Autora</S245c></DF>"
      "<Outro T=\"245\"><S S=\"a\">ignorado</S></Outro><DF T=\"500\"><S500a S=\"a\">Nota &#8364; &amp; mais</S500a>"
      "</DF><DF><S S=\"a\">semtag</S></DF></M>";
  ASSERT_TRUE(d.LePalavrasMarc(xml));
  EXPECT_EQ(d.Lista(kCampoTitulo).Palavras(), V{"PRIMEIRO"});
  EXPECT_EQ(d.Lista(kCampoAutor).Palavras(), V{"AUTORA"});
  EXPECT_EQ(d.Lista(kCampoGeral).Palavras(), (V{"NOTA", "MAIS"}));
}

// The leftover words from ExtraiPalavras show that each read starts from empty lists.
TEST_P(DicionarioMarc, BlankAndBrokenTexts) {
  TDicionario d(true);
  d.ExtraiPalavras("resto anterior", kCampoTitulo);
  // Empty, blank and field-less texts all count as a successful read with no words.
  EXPECT_TRUE(d.LePalavrasMarc(""));
  EXPECT_TRUE(d.Lista(kCampoTitulo).Vazia());
  EXPECT_TRUE(d.LePalavrasMarc("  \r\n "));
  EXPECT_TRUE(d.LePalavrasMarc(MarcXml({})));
  // Unclosed elements, plain text, mismatched tags and two root elements all make the read return
  // false, and every list is left empty.
  for (const std::string ruim : {"<M><DF T=\"245\"><S S=\"a\">aberto", "não é xml", "<M></N>", "<M/><M/>"}) {
    EXPECT_FALSE(d.LePalavrasMarc(ruim)) << ruim;
    for (int k = 1; k <= kTiposCampo; ++k) EXPECT_TRUE(d.Lista(k).Vazia()) << ruim;
  }
}

KALMORO_TESTE_MOTORES(DicionarioMarc);

}  // namespace
}  // namespace kalmoro::search
