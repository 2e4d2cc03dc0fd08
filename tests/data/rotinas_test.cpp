// The stored routines the catalogue relies on, on both engines.
#include <gtest/gtest.h>

#include "data/database.h"
#include "data/erro_banco.h"
#include "data/query.h"
#include "data/rotinas_dicionario.h"
#include "data/transacao.h"
#include "support/banco_teste.h"

namespace kalmoro::data {
namespace {

using Rotinas = teste::BancoTeste;

// Builds the argument list the dictionary routines take: the work code, exactly nine word lists
// padded with empty texts when fewer are given, then the article code, so Argumentos(10, {"A"}, 0)
// gives 10, "A", eight empty texts and 0.
std::vector<ArgumentoProc> Argumentos(int obra, const std::vector<std::string>& listas, int artigo) {
  std::vector<ArgumentoProc> a = {ArgInteiro(obra)};
  for (int i = 0; i < 9; ++i) a.push_back(ArgTexto(i < static_cast<int>(listas.size()) ? listas[i] : ""));
  a.push_back(ArgInteiro(artigo));
  return a;
}

// Counts the Dic_Obra rows of the word spelled palavra, narrowed by an extra condition written
// against alias d.
int Linhas(const std::string& palavra, const std::string& condicao) {
  return CountQuery(
      "select count(*) from Dic_Obra d, dicionario w where d.Dicionario = w.Codigo and w.Palavra = " +
      std::string("'") + palavra + "' and " + condicao);
}

TEST_P(Rotinas, IncluiDicFilesEachWordUnderItsKind) {
  // kinds 1..9: general, title, subject, author, publisher, ...
  ExecProc("Inclui_Dic",
           Argumentos(10, {"LISBOA", "HISTORIA,PORTUGAL,HISTORIA", "PORTUGAL", "", "ATICA"}, 0));
  // Four distinct words: LISBOA, HISTORIA, PORTUGAL and ATICA; HISTORIA listed twice in one list
  // still makes one word.
  EXPECT_EQ(CountQuery("select count(*) from dicionario"), 4);
  // Article 0 is stored as null.
  EXPECT_EQ(Linhas("HISTORIA", "d.Obra = 10 and d.Titulo = 1 and d.Artigo is null"), 1);
  EXPECT_EQ(Linhas("PORTUGAL", "d.Titulo = 1"), 1);
  EXPECT_EQ(Linhas("PORTUGAL", "d.Assunto = 1"), 1);
  EXPECT_EQ(Linhas("ATICA", "d.Editora = 1 and d.Titulo = 0"), 1);
  // A word from the first list sets none of the kind flags summed here.
  EXPECT_EQ(Linhas("LISBOA",
                   "d.Titulo + d.Assunto + d.Autor + d.Editora + d.Serie + d.ISBN + d.Idioma + d.Resumo = 0"),
            1);
  // Again: nothing doubles. An article keeps rows of its own.
  ExecProc("Inclui_Dic", Argumentos(10, {"LISBOA", "HISTORIA"}, 0));
  ExecProc("Inclui_Dic", Argumentos(10, {"", "HISTORIA"}, 77));
  EXPECT_EQ(Linhas("HISTORIA", "d.Titulo = 1"), 2);
  EXPECT_EQ(Linhas("HISTORIA", "d.Artigo = 77"), 1);
  // Six rows: five from the first call, PORTUGAL once as title and once as subject, none from the
  // repeat and one for article 77.
  EXPECT_EQ(CountQuery("select count(*) from Dic_Obra"), 6);
}

TEST_P(Rotinas, ExcluiPalavrasWithdrawsOnlyTheListedKindAndRecord) {
  ExecProc("Inclui_Dic", Argumentos(1, {"", "AGUA,\"TAB\tWORD\"", "AGUA"}, 0));
  ExecProc("Inclui_Dic", Argumentos(2, {"", "AGUA"}, 0));
  ExecProc("Inclui_Dic", Argumentos(1, {"", "AGUA"}, 5));
  EXPECT_EQ(Linhas("TAB\tWORD", "d.Obra = 1"), 1);
  // Only title rows of work 1 without an article are removed; its subject row, work 2 and article
  // 5 stay.
  ExecProc("Exclui_Palavras", Argumentos(1, {"", "AGUA,\"TAB\tWORD\""}, 0));
  EXPECT_EQ(Linhas("AGUA", "d.Obra = 1 and d.Titulo = 1 and d.Artigo is null"), 0);
  EXPECT_EQ(Linhas("TAB\tWORD", "1 = 1"), 0);
  EXPECT_EQ(Linhas("AGUA", "d.Obra = 1 and d.Assunto = 1"), 1);
  EXPECT_EQ(Linhas("AGUA", "d.Obra = 2"), 1);
  EXPECT_EQ(Linhas("AGUA", "d.Artigo = 5"), 1);
  ExecProc("Exclui_Palavras", Argumentos(1, {}, 0));  // nine empty lists: nothing happens
  // Three rows remain: AGUA as subject of work 1, as title of work 2 and under article 5.
  EXPECT_EQ(CountQuery("select count(*) from Dic_Obra"), 3);
}

TEST_P(Rotinas, ProceduresRunInsideATransactionAndRollBackWithIt) {
  {
    // Leaving the block without Commit undoes the rows the procedure made, seen inside the
    // transaction and gone after it.
    Transacao t;
    t.ExecProc("Inclui_Dic", Argumentos(3, {"", "RIO"}, 0));
    EXPECT_EQ(t.Escalar("select count(*) from Dic_Obra").AsInteger(), 1);
  }
  EXPECT_EQ(CountQuery("select count(*) from Dic_Obra"), 0);
  EXPECT_THROW(ExecProc("Inclui_Dic", {ArgInteiro(1)}), EDatabaseError);  // wrong argument count
  auto ruim = Argumentos(1, {}, 0);
  // Replacing the first argument and naming a routine with extra text are both refused as
  // ParameterError, unlike the wrong count, which raises EDatabaseError.
  ruim[0] = {"um", true};
  EXPECT_THROW(ExecProc("Inclui_Dic", ruim), ParameterError);
  EXPECT_THROW(ExecProc("Inclui_Dic; drop table Obras", Argumentos(1, {}, 0)), ParameterError);
}

TEST_P(Rotinas, FcAutDescGivesTheHeadingInEveryCallingForm) {
  ExecQuery("insert into Autoridades (Codigo, Descricao, Tipo) values (5, ' Machado de Assis ', 100)");
  // The name is given to RotinaBanco in any letter case, and the stored heading comes back without
  // its outer spaces.
  const std::string f = RotinaBanco("FC_Aut_Desc");
  EXPECT_EQ(StringQuery("select " + f + "(5, 1, '', '')"), "Machado de Assis");
  EXPECT_EQ(StringQuery("select " + RotinaBanco("FC_AUT_DESC") + "(a.Codigo, '', '', 1) from Autoridades a"),
            "Machado de Assis");
  EXPECT_EQ(StringQuery("select " + f + "(Codigo, 1, Descricao, Tipo) from Autoridades"), "Machado de Assis");
  // With no row for 999 the function returns the description passed in.
  EXPECT_EQ(StringQuery("select " + f + "(999, 1, 'Sem registro', 100)"), "Sem registro");
}

TEST_P(Rotinas, RemoveAcentosIsTheSameInTheDatabase) {
  const std::string texto = "àÁâÃçÈéêÌíòÓôÕúÜ äñÖùÛ ação";
  const std::string r = StringQuery("select remove_acentos(" + std::string("'") + texto + "')");
  // The database function must match RemoveAcentos: accents in the folded set become plain
  // capitals, others are only upper-cased.
  EXPECT_EQ(r, "AAAACEEEIIOOOOUU ÄÑÖÙÛ ACAO");
}

TEST(PalavrasDaLista, ReadsTheCommaTextOfTheWordLists) {
  // Commas separate items, double quotes keep commas, spaces and tabs inside one item, a doubled
  // quote inside quotes stands for one, and empty items are dropped.
  EXPECT_EQ(PalavrasDaLista(""), std::vector<std::string>{});
  EXPECT_EQ(PalavrasDaLista("A,B"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(PalavrasDaLista("\"A B\",C,,\"D\"\"E\""), (std::vector<std::string>{"A B", "C", "D\"E"}));
  EXPECT_EQ(PalavrasDaLista("\"X\tY\""), (std::vector<std::string>{"X\tY"}));
}

KALMORO_TESTE_MOTORES(Rotinas);

}  // namespace
}  // namespace kalmoro::data
