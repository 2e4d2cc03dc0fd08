// The search engine of TDicionario over a small indexed catalogue, on both
// engines: word and phrase matching, the boolean combination (left to
// right), record modes, filters and the term limit.
#include <gtest/gtest.h>

#include "search/dicionario.h"
#include "search/busca_catalogo.h"

namespace kalmoro::search {
namespace {

using teste::Codigos;
using teste::Pedido;
using teste::Posicao;

// Fixture over the CatalogoBusca catalogue. Its Busca helper runs one request and returns the
// count, both code sets and the message, and checks that no result table outlives the call.
class BuscaMotor : public teste::CatalogoBusca {
 protected:
  struct Resposta {
    int n = 0;
    Codigos obras, artigos;
    std::string msg;
  };
  // Runs the search and drops its tables.
  Resposta Busca(const PedidoBusca& p) {
    TDicionario dic(false);
    Resposta r;
    std::string tObras, tArtigos;
    // ExecutaBusca names the works and articles tables through tObras and tArtigos, and returns -1
    // when it refuses the request. An empty name reads as an empty set in Tabela.
    r.n = dic.ExecutaBusca(p, tObras, tArtigos, r.msg);
    r.obras = Tabela(tObras);
    r.artigos = Tabela(tArtigos);
    // Both drops must succeed. The count of TmpDic tables afterwards is zero only if the search
    // made no table besides these two.
    EXPECT_TRUE(dic.DescartaTabela(tObras));
    EXPECT_TRUE(dic.DescartaTabela(tArtigos));
    EXPECT_EQ(TabelasTmp(), 0) << "a search left a table behind";
    return r;
  }
};

// One hand-checked request: n is the expected return value, and obras and artigos are the codes
// expected in the two tables.
struct Caso {
  const char* nome;
  PedidoBusca pedido;
  int n;
  Codigos obras;
  Codigos artigos;
};

// Operators apply strictly left to right. For silva OU souza E parana the result is ({1,3} ∪
// {2,10}) ∩ {10} = {10}, where applying E first would give {1,3,10}. Filters act after matching:
// title brasil hits 1, 4, 5 and 6, but 4 is confidential, 5 external and 6 of type 10, leaving
// {1}.
TEST_P(BuscaMotor, SearchesGiveTheHandWrittenCodes) {
  auto comFiltro = [](PedidoBusca p, auto ajuste) {
    ajuste(p);
    return p;
  };
  // Three keyword positions joined by OU: brasil gives {1}, bibliotec {2,3} and parana {10}, four
  // works in all. The item-date cases narrow this set.
  const PedidoBusca tresCampos =
      Pedido({{1, "brasil", ""}, {1, "bibliotec", ""}, {1, "parana", ""}}, {kOpOu}, 0);
  // In mode kObrasEArtigos, historia hits works 1, 7 and 10 plus article 101, so n is 4.
  // kSoArtigos counts only the article (n 1) but still returns its periodical 7. The fixture's
  // item dates put works 1 (2008-02-01) and 2 (2008-02-29) in February 2008, while 3 (03-01) and
  // 10 (01-31) fall outside. Of those two, only work 1 is in library 1.
  const std::vector<Caso> casos = {
      {"keyword, filters drop confidential, external and type 10", Pedido({{1, "brasil", ""}}), 1, {1}, {}},
      {"confidential asked for", comFiltro(Pedido({{1, "brasil", ""}}), [](auto& p) { p.buscaSigiloso = true; }), 2,
       {1, 4}, {}},
      {"prefix finds BIBLIOTECA and BIBLIOTECARIO", Pedido({{2, "bibliotec", ""}}), 2, {2, 3}, {}},
      {"accents and case do not matter", Pedido({{3, "HISTÓRIA", ""}}), 1, {1}, {}},
      {"a phrase word must match exactly", Pedido({{1, "", "bibliotec"}}), 0, {}, {}},
      {"a phrase word matching exactly", Pedido({{2, "", "biblioteca"}}), 1, {2}, {}},
      {"phrase must be in the record as written", Pedido({{2, "", "\"história do brasil\""}}), 1, {1}, {}},
      {"phrase words present but not together", Pedido({{1, "", "\"brasil história\""}}), 0, {}, {}},
      {"one stop word alone is searched as sent", Pedido({{1, "para", ""}}), 1, {10}, {}},
      {"a stop word beside another word is dropped", Pedido({{1, "para história", ""}}), 3, {1, 7, 10}, {}},
      {"simple NAO: works matching neither field",
       Pedido({{2, "brasil", ""}, {3, "geografia", ""}}, {kOpNao}, 0), 6, {2, 3, 7, 8, 9, 10}, {}},
      {"title E subject OU author, left to right",
       Pedido({{2, "brasil", ""}, {3, "historia", ""}, {4, "souza", ""}}, {kOpE, kOpOu}), 3, {1, 2, 10}, {}},
      {"author OU author E subject, left to right",
       Pedido({{4, "silva", ""}, {4, "souza", ""}, {3, "parana", ""}}, {kOpOu, kOpE}), 1, {10}, {}},
      {"title OU author NAO subject",
       Pedido({{2, "brasil", ""}, {4, "souza", ""}, {3, "parana", ""}}, {kOpOu, kOpNao}), 2, {1, 2}, {}},
      {"only the first iNumCampos positions count",
       [] {
         // With numCampos 1 the souza position is ignored, so the result is title brasil alone,
         // {1}, not {1,2,10}.
         PedidoBusca p = Pedido({{2, "brasil", ""}, {4, "souza", ""}}, {kOpOu});
         p.numCampos = 1;
         return p;
       }(),
       1, {1}, {}},
      {"publisher", Pedido({{5, "atlas", ""}}), 2, {1, 3}, {}},
      {"ISBN starts with the text", Pedido({{7, "85224", ""}}, {}, 2, kObrasEArtigos), 1, {1}, {}},
      {"language", Pedido({{10, "ingl", ""}}), 1, {3}, {}},
      {"code 9 alone adds nothing", Pedido({{9, "brasil", ""}}, {}, 2, kObrasEArtigos), 0, {}, {}},
      {"material -1: periodicals", comFiltro(Pedido({{1, "historia", ""}}), [](auto& p) { p.material = -1; }), 1,
       {7}, {}},
      {"material 2 (midia)", comFiltro(Pedido({{1, "bibliotec", ""}}), [](auto& p) { p.material = 2; }), 1, {3}, {}},
      {"row limit", comFiltro(Pedido({{1, "historia", ""}}), [](auto& p) { p.qtde = 2; }), 2, {}, {}},
      {"mode 0 without phrase: works and articles", Pedido({{1, "historia", ""}}, {}, 2, kObrasEArtigos), 4,
       {1, 7, 10}, {101}},
      {"mode 2: periodicals and articles, answer the articles", Pedido({{1, "historia", ""}}, {}, 2, kSoArtigos), 1,
       {7}, {101}},
      {"mode 0 with phrase: articles by their own pass, answer the works",
       Pedido({{1, "", "\"historia da biblioteca\""}}, {}, 2, kObrasEArtigos), 1, {7}, {101}},
      {"mode 1 with phrase", Pedido({{1, "", "\"historia da biblioteca\""}}), 0, {}, {}},
      {"mode 2 with phrase", Pedido({{1, "", "\"historia da biblioteca\""}}, {}, 2, kSoArtigos), 1, {7}, {101}},
      {"mode 0 complex (two title words): works pass then articles pass",
       Pedido({{2, "historia biblioteca", ""}}, {}, 2, kObrasEArtigos), 1, {7}, {101}},
      {"edition year from 2001 only", comFiltro(Pedido({{1, "historia", ""}}), [](auto& p) { p.anoEdIni = 2001; }), 1,
       {1}, {}},
      {"edition years 2001 to 2005",
       comFiltro(Pedido({{1, "bibliotec", ""}}), [](auto& p) { p.anoEdIni = 2001, p.anoEdFim = 2005; }), 2, {2, 3}, {}},
      {"edition year 2003", comFiltro(Pedido({{1, "bibliotec", ""}}), [](auto& p) { p.anoEdIni = 2003; }), 1, {2}, {}},
      {"three keyword fields OU", tresCampos, 4, {1, 2, 3, 10}, {}},
      {"acquisition month February 2008",
       comFiltro(tresCampos, [](auto& p) { p.mesAquisicao = 2, p.anoAquisicao = 2008; }), 2, {1, 2}, {}},
      {"acquisition month and library",
       comFiltro(tresCampos, [](auto& p) { p.mesAquisicao = 2, p.anoAquisicao = 2008, p.biblioteca = 1; }), 1, {1},
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const Resposta r = Busca(c.pedido);
    EXPECT_EQ(r.n, c.n);
    EXPECT_EQ(r.msg, "");
    // historia matches three works, and with qtde 2 which two are kept is not fixed. Only the size
    // is checked; the listed codes go unused.
    if (std::string(c.nome) == "row limit") {
      EXPECT_EQ(r.obras.size(), 2u);
      continue;
    }
    EXPECT_EQ(r.obras, c.obras);
    EXPECT_EQ(r.artigos, c.artigos);
  }
}

// Exemplar gives each item location 10 + library, so library 2's item sits at 12 and library 1's
// at 11. With FiltroLocalizacao set, biblioteca 12 keeps work 2 and drops work 3.
TEST_P(BuscaMotor, LibraryFilterUsesTheLocationWithTheOption) {
  // The guard restores the previous installation options when the test ends.
  teste::OpcoesDoTesteBusca opcoes([](data::OpcoesInstalacao& o) { o.FiltroLocalizacao = true; });
  PedidoBusca p = Pedido({{1, "bibliotec", ""}});
  p.biblioteca = 12;  // location of the items of library 2
  EXPECT_EQ(Busca(p).obras, (Codigos{2}));
}

// n distinct words that match nothing in the catalogue, so a search within the limit returns 0.
std::string Palavras(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "palavra" + std::to_string(i) + " ";
  return s;
}

// The limit is 30 terms per field and is checked before any table is made. Words and phrases of
// one position add up (20 + 11 = 31 fails), and stop words are counted before they are dropped (29
// + 2 = 31). The publisher field has no limit, and positions beyond numCampos are checked too.
TEST_P(BuscaMotor, TermLimit) {
  struct Limite {
    const char* nome;
    PedidoBusca pedido;
    std::string msg;
  };
  // Field 4 with material -2 switches the message to the legislation wording for the author field.
  PedidoBusca autorLeg = Pedido({{4, Palavras(31), ""}});
  autorLeg.material = -2;
  const std::vector<Limite> casos = {
      {"30 words", Pedido({{1, Palavras(30), ""}}), ""},
      {"31 words", Pedido({{1, Palavras(31), ""}}), "Só é permitido buscar 30 termos no campo palavra-chave."},
      {"stop words count", Pedido({{1, Palavras(29) + "para dos", ""}}),
       "Só é permitido buscar 30 termos no campo palavra-chave."},
      {"title 20 words and a phrase of 11", Pedido({{2, Palavras(20), Palavras(11)}}),
       "Só é permitido buscar 30 termos no campo título."},
      {"publisher has no limit", Pedido({{5, Palavras(20), Palavras(11)}}), ""},
      {"subject", Pedido({{3, Palavras(31), ""}}), "Só é permitido buscar 30 termos no campo assunto."},
      {"author", Pedido({{4, Palavras(31), ""}}), "Só é permitido buscar 30 termos no campo autor."},
      {"author of legislation", autorLeg, "Só é permitido buscar 30 termos no campo responsabilidade intelectual."},
      {"a position past iNumCampos still counts",
       [] {
         PedidoBusca p = Pedido({{1, "brasil", ""}, {1, Palavras(31), ""}});
         p.numCampos = 1;
         return p;
       }(),
       "Só é permitido buscar 30 termos no campo palavra-chave."},
  };
  for (const Limite& c : casos) {
    SCOPED_TRACE(c.nome);
    TDicionario dic(false);
    std::string tObras, tArtigos, msg;
    const int n = dic.ExecutaBusca(c.pedido, tObras, tArtigos, msg);
    EXPECT_EQ(msg, c.msg);
    // Under the limit the search runs and matches nothing, so n is 0 and its tables must be
    // dropped. Over it, -1 comes back with no works table named.
    if (c.msg.empty()) {
      EXPECT_EQ(n, 0);
      dic.DescartaTabela(tObras);
      dic.DescartaTabela(tArtigos);
    } else {
      EXPECT_EQ(n, -1);
      EXPECT_EQ(tObras, "");
    }
    EXPECT_EQ(TabelasTmp(), 0);
  }
}

TEST_P(BuscaMotor, QuickListOfCodes) {
  TDicionario dic(false);
  std::vector<std::string> lista;
  // A work is listed once per matching dictionary row.
  EXPECT_EQ(dic.BuscaLista({"bibliotec"}, {}, kSoObras, 0, 0, lista), 4);
  std::sort(lista.begin(), lista.end());
  // The four entries come from work 2 (BIBLIOTECA in the title, BIBLIOTECAS in the subject) and
  // work 3 (BIBLIOTECARIO, BIBLIOTECONOMIA). Sorting makes their order irrelevant.
  EXPECT_EQ(lista, (std::vector<std::string>{"2", "2", "3", "3"}));
  lista.clear();
  // With 2 and 1 as the two numeric arguments, the same lookup yields a single entry.
  EXPECT_EQ(dic.BuscaLista({"bibliotec"}, {}, kSoObras, 2, 1, lista), 1);
  lista.clear();
  // Articles only: the periodical, once per dictionary row of its article.
  EXPECT_GT(dic.BuscaLista({"historia"}, {}, kSoArtigos, 0, 0, lista), 0);
  EXPECT_EQ(std::set<std::string>(lista.begin(), lista.end()), (std::set<std::string>{"7"}));
  lista.clear();
  EXPECT_EQ(dic.BuscaLista({}, {}, kSoObras, 0, 0, lista), 0);
}

// PreparaTabelaTmp with an empty name makes a new result table. Given an existing result table's
// name, spaces trimmed, it returns that same table and empties it only when the flag is true; any
// other name gets a fresh table. DescartaTabela answers true for a result table already dropped
// but false for a catalogue table, which keeps its 10 works.
TEST_P(BuscaMotor, TablesAreReusedOnlyWhenTheyAreResultTables) {
  TDicionario dic(false);
  const std::string t = dic.PreparaTabelaTmp("", false);
  EXPECT_TRUE(TDicionario::EhNomeTabelaTmp(t)) << t;
  EXPECT_TRUE(dic.ExisteTabela(t));
  Sql("insert into " + t + " (Codigo) values (5)");
  EXPECT_EQ(dic.PreparaTabelaTmp(t, false), t);
  EXPECT_EQ(Tabela(t), (Codigos{5}));
  EXPECT_EQ(dic.PreparaTabelaTmp(" " + t + " ", true), t);
  EXPECT_EQ(Tabela(t), Codigos{});
  // A catalogue table is never emptied: a new table is made instead.
  const std::string outra = dic.PreparaTabelaTmp("Obras", true);
  EXPECT_NE(outra, "Obras");
  EXPECT_EQ(ObrasNoCatalogo(), 10);
  EXPECT_TRUE(dic.DescartaTabela(t));
  EXPECT_TRUE(dic.DescartaTabela(outra));
  EXPECT_FALSE(dic.ExisteTabela(t));
  EXPECT_TRUE(dic.DescartaTabela(t));  // already gone
  EXPECT_FALSE(dic.DescartaTabela("Obras"));
  EXPECT_EQ(ObrasNoCatalogo(), 10);
  EXPECT_FALSE(dic.ExisteTabela("  "));
}

KALMORO_TESTE_MOTORES(BuscaMotor);

}  // namespace
}  // namespace kalmoro::search
