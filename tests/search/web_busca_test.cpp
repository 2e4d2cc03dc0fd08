// The web catalogue searches on both engines over the fixture catalogue:
// counts, the paging document and its orderings, page 1's records, the
// access log, and that no result table outlives any search.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "data/query.h"
#include "search/web_busca.h"
#include "search/web_busca_paginas.h"
#include "support/banco_teste.h"
#include "support/paralelo.h"
#include "search/web_apoio.h"

namespace kalmoro::search {
namespace {

using teste::Pedido;
using teste::Sql;
using teste::TabelasTmp;

class WebBusca : public teste::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    teste::CriaCatalogo();
  }
  void TearDown() override {
    EXPECT_EQ(TabelasTmp(), 0) << "a search left a result table behind";
    BancoTeste::TearDown();
  }
  static std::vector<std::string> Cods(const std::string& doc) {
    std::vector<std::string> v;
    for (int n = 1;; ++n) {
      std::string c = CodigosDaPagina(doc, n);
      if (c.empty()) return v;
      v.push_back(c);
    }
  }
};

TEST_P(WebBusca, WorksAndArticlesCutIntoPagesInTitleOrder) {
  Sql("update CfgBib_Web set NUM_RESULTADOS = 2");
  const sl::TBuscaWeb r = BuscaWeb(Pedido("redes"), false, false);
  EXPECT_EQ(r.Resultados, 5);
  EXPECT_EQ(r.Mensagem, "");
  EXPECT_EQ(Cods(r.Paginacao), (std::vector<std::string>{"[1]12.1, 13.1", "[2]15.1, 30.3", "[3]31.4"}));
  EXPECT_NE(r.Paginacao.find("<Paginas NumPaginas=\"3\" Registros=\"5\">"), std::string::npos) << r.Paginacao;
  // Page 1's records come with the answer.
  EXPECT_NE(r.Fichas.find("<Ficha Tipo=\"1\" Registro=\"1\">"), std::string::npos) << r.Fichas;
  EXPECT_NE(r.Fichas.find("<Ficha Tipo=\"1\" Registro=\"2\">"), std::string::npos);
  EXPECT_EQ(r.Fichas.find("Registro=\"3\""), std::string::npos);
}

TEST_P(WebBusca, OrderingsAndDirections) {
  struct Caso {
    const char* ordenacao;
    int tipo;
    std::vector<std::string> paginas;
  };
  Sql("update CfgBib_Web set NUM_RESULTADOS = 10");
  const std::vector<Caso> casos = {
      {"  titulo ", 0, {"[1]12.1, 13.1, 15.1, 30.3, 31.4"}},
      {"TITULO", 1, {"[1]31.4, 30.3, 15.1, 13.1, 12.1"}},
      // With articles in the listing, a work needs only its main entry (15 has none);
      // an article's author is its first link.
      {"AUTOR", 0, {"[1]12.1, 30.3, 13.1, 31.4"}},
      {"ASSUNTO", 0, {"[1]12.1"}},
      {"DATA", 1, {"[1]13.1, 30.3, 12.1, 15.1, 31.4"}},
      {"EDITORA", 0, {}},
  };
  for (const Caso& c : casos) {
    const sl::TBuscaWeb r = BuscaWeb(Pedido("redes", c.ordenacao, c.tipo), false, false);
    EXPECT_EQ(r.Resultados, 5) << c.ordenacao;
    EXPECT_EQ(Cods(r.Paginacao), c.paginas) << c.ordenacao << " " << c.tipo;
  }
  // An ordering that lists nothing still counts the hits.
  const sl::TBuscaWeb nada = BuscaWeb(Pedido("redes", "EDITORA"), false, false);
  EXPECT_NE(nada.Paginacao.find("<Paginas NumPaginas=\"0\" />"), std::string::npos) << nada.Paginacao;
  EXPECT_EQ(nada.Fichas, "");
}

TEST_P(WebBusca, AuthorOrderOfWorksAloneNeedsTheAuthorLink) {
  // "sistemas" finds works 10, 11, 12 and no article; 13 is not among them,
  // so search "catalogo" (13 alone, main entry without aut_obra link).
  const sl::TBuscaWeb r = BuscaWeb(Pedido("catalogo", "AUTOR"), false, false);
  EXPECT_EQ(r.Resultados, 1);
  EXPECT_NE(r.Paginacao.find("NumPaginas=\"0\""), std::string::npos) << r.Paginacao;
}

TEST_P(WebBusca, TitleOrderKeepsYearAndEditionAscending) {
  Sql("update Obras set Titulo = 'Mesmo titulo', Ano_Inicio = '2000' where Codigo = 12");
  Sql("update Obras set Titulo = 'Mesmo titulo', Ano_Inicio = '1990' where Codigo = 13");
  Sql("update Obras set Titulo = 'Mesmo titulo', Ano_Inicio = '1995' where Codigo = 15");
  for (int tipo : {0, 1}) {
    const sl::TBuscaWeb r = BuscaWeb(Pedido("redes", "TITULO", tipo), true, false);
    const std::string esperado =
        tipo == 0 ? "[1]13.1, 15.1, 12.1, 30.3, 31.4" : "[1]31.4, 30.3, 13.1, 15.1, 12.1";
    EXPECT_EQ(CodigosDaPagina(r.Paginacao, 1), esperado) << tipo;
  }
}

TEST_P(WebBusca, NothingFound) {
  const sl::TBuscaWeb r = BuscaWeb(Pedido("inexistente"), false, false);
  EXPECT_EQ(r.Resultados, 0);
  EXPECT_EQ(r.Mensagem, "Nenhum registro encontrado!");
  EXPECT_EQ(r.Paginacao, "");
  EXPECT_EQ(r.Fichas, "");
}

TEST_P(WebBusca, FailedPassAnswersMinusOneAndIsNotLogged) {
  Sql("update CfgBib_Web set SALVA_LOGS = 1");
  std::string muitas;
  for (int i = 0; i < 31; ++i) muitas += "palavra" + std::to_string(i) + " ";
  const sl::TBuscaWeb r = BuscaWeb(Pedido(muitas), false, false);
  EXPECT_EQ(r.Resultados, -1);
  EXPECT_EQ(r.Mensagem, "Desculpe, houve um erro durante a pesquisa.");
  EXPECT_EQ(r.Paginacao, "");
  EXPECT_EQ(data::CountQuery("select count(*) from Acesso"), 0);
}

TEST_P(WebBusca, CountAboveTheCapListsTheFirstThousand) {
  teste::CriaMassa(1005);
  const sl::TBuscaWeb r = BuscaWeb(Pedido("massa"), false, false);
  EXPECT_EQ(r.Resultados, 1005);
  EXPECT_NE(r.Paginacao.find("<Paginas NumPaginas=\"50\" Registros=\"1000\">"), std::string::npos);
  // Sorted first, then capped: "Massa 1000".."Massa 1005" sort early and stay,
  // "Massa 995".."Massa 999" sort last and fall off.
  EXPECT_EQ(CodigosDaPagina(r.Paginacao, 1).substr(0, 36), "[1]1001.1, 1010.1, 1100.1, 2000.1, 2");
  EXPECT_NE(r.Paginacao.find("2005.1"), std::string::npos);
  EXPECT_NE(r.Paginacao.find("1994.1"), std::string::npos);
  EXPECT_EQ(r.Paginacao.find("1995.1"), std::string::npos);
  EXPECT_EQ(r.Paginacao.find("1999.1"), std::string::npos);
  EXPECT_EQ(CodigosDaPagina(r.Paginacao, 51), "");
}

TEST_P(WebBusca, PortalPagesAreTenWhateverTheConfiguration) {
  Sql("update CfgBib_Web set NUM_RESULTADOS = 2");
  const sl::TBuscaWeb r = BuscaWeb(Pedido("redes"), true, false);
  EXPECT_EQ(Cods(r.Paginacao), (std::vector<std::string>{"[1]12.1, 13.1, 15.1, 30.3, 31.4"}));
}

TEST_P(WebBusca, AccessLog) {
  struct Caso {
    int salvaLogs;
    bool local;
    int linhas;
    int tipo;
  };
  for (const Caso& c : {Caso{0, true, 0, 0}, Caso{1, true, 1, 1}, Caso{1, false, 1, 1}, Caso{2, true, 1, 0},
                        Caso{2, false, 1, 1}}) {
    Sql("delete from Acesso");
    Sql("update CfgBib_Web set SALVA_LOGS = " + std::to_string(c.salvaLogs));
    sl::TParamBusca p = Pedido("redes");
    p.asFraseExata.Param0 = "";
    BuscaWeb(p, false, c.local);
    ASSERT_EQ(data::CountQuery("select count(*) from Acesso"), c.linhas) << c.salvaLogs << c.local;
    if (c.linhas == 0) continue;
    EXPECT_EQ(data::CountQuery("select Tipo from Acesso"), c.tipo) << c.salvaLogs << c.local;
    EXPECT_EQ(data::CountQuery("select Result from Acesso"), 5);
    EXPECT_EQ(data::StringQuery("select Termos from Acesso"), "Palavra-chave: redes");
    EXPECT_EQ(data::CountQuery("select count(*) from Acesso where Data is not null"), 1);
  }
  // A search with no hit is logged too; quotes in the terms are kept.
  Sql("delete from Acesso");
  BuscaWeb(Pedido("d'avila"), false, false);
  EXPECT_EQ(data::StringQuery("select Termos from Acesso"), "Palavra-chave: d'avila");
  EXPECT_EQ(data::CountQuery("select Result from Acesso"), 0);
}

TEST_P(WebBusca, AuthoritySearch) {
  const sl::TBuscaWeb r = BuscaAutoridadeWeb("silva", 100);
  EXPECT_EQ(r.Resultados, 1);
  EXPECT_EQ(CodigosDaPagina(r.Paginacao, 1), "[1]1");
  EXPECT_NE(r.Fichas.find("<TITULO Tipo=\"100\" Desc_Princ=\"Silva, Ana\" Valor=\"Silva, Ana\" />"),
            std::string::npos)
      << r.Fichas;
  const sl::TBuscaWeb todas = BuscaAutoridadeWeb("ministério educação", -1);
  EXPECT_EQ(todas.Resultados, 1);
  // Words of one or two letters alone: nothing searched.
  const sl::TBuscaWeb curtas = BuscaAutoridadeWeb("da de", -1);
  EXPECT_EQ(curtas.Resultados, 0);
  EXPECT_EQ(curtas.Paginacao, "");
  EXPECT_EQ(curtas.Fichas, "");
}

TEST_P(WebBusca, LegislationSearch) {
  sl::TParamLeg p;
  p.aiCampos.Param0 = 1;
  p.iNumCampos = 1;
  p.asPalavras.Param0 = "diretrizes";
  p.Ordenacao = "TITULO";
  const sl::TBuscaWeb r = BuscaLegislacaoWeb(p, false);
  EXPECT_EQ(r.Resultados, 1);
  EXPECT_EQ(r.Mensagem, "");
  EXPECT_EQ(CodigosDaPagina(r.Paginacao, 1), "[1]14.2");
  EXPECT_NE(r.Fichas.find("<NORMA Descricao=\"Norma\" Valor=\"Lei de diretrizes da educação\" />"),
            std::string::npos)
      << r.Fichas;
  // With the portal flag the legislation record is skipped.
  EXPECT_EQ(BuscaLegislacaoWeb(p, true).Fichas.find("<Ficha"), std::string::npos);

  p.asPalavras.Param0 = "inexistente";
  const sl::TBuscaWeb nada = BuscaLegislacaoWeb(p, false);
  EXPECT_EQ(nada.Resultados, 0);
  EXPECT_EQ(nada.Mensagem, "");
  EXPECT_EQ(nada.Fichas, "");

  std::string muitas;
  for (int i = 0; i < 31; ++i) muitas += "palavra" + std::to_string(i) + " ";
  p.asPalavras.Param0 = muitas;
  const sl::TBuscaWeb falha = BuscaLegislacaoWeb(p, false);
  EXPECT_EQ(falha.Resultados, -1);
  EXPECT_EQ(falha.Mensagem, "Só é permitido buscar 30 termos no campo palavra-chave.");
}

TEST_P(WebBusca, FailingSearchesLeaveNoTable) {
  // A signature date that is not a date ends the legislation search with an error.
  sl::TParamLeg p;
  p.aiCampos.Param0 = 1;
  p.iNumCampos = 1;
  p.asPalavras.Param0 = "diretrizes";
  p.sDtAssIni = "31/02/x";
  p.iDtAss = 0;
  EXPECT_ANY_THROW(BuscaLegislacaoWeb(p, false));
  // A statement of page 1's records that the database rejects ends the
  // catalogue search with an error, after both passes made their tables.
  Sql("alter table Midias_Obras rename to Midias_Fora");
  EXPECT_ANY_THROW(BuscaWeb(Pedido("redes"), false, false));
  Sql("alter table Midias_Fora rename to Midias_Obras");
  // So does a log row that cannot be written.
  Sql("update CfgBib_Web set SALVA_LOGS = 1");
  Sql("alter table Acesso rename to Acesso_Fora");
  EXPECT_ANY_THROW(BuscaWeb(Pedido("redes"), false, false));
  Sql("alter table Acesso_Fora rename to Acesso");
  EXPECT_EQ(TabelasTmp(), 0);
}

TEST_P(WebBusca, OnSQLiteTheSearchesLeaveTheSchemaAlone) {
  // Their result tables live on the call's connection: no other connection
  // has to reload the schema or wait for the write lock because of them.
  if (postgres()) GTEST_SKIP() << "SQLite only";
  const int antes = data::CountQuery("pragma schema_version");
  EXPECT_EQ(BuscaWeb(Pedido("redes"), false, false).Resultados, 5);
  EXPECT_EQ(BuscaAutoridadeWeb("silva", 100).Resultados, 1);
  sl::TParamLeg p;
  p.aiCampos.Param0 = 1;
  p.iNumCampos = 1;
  p.asPalavras.Param0 = "diretrizes";
  EXPECT_EQ(BuscaLegislacaoWeb(p, false).Resultados, 1);
  EXPECT_EQ(data::CountQuery("pragma schema_version"), antes);
}

TEST_P(WebBusca, ConcurrentSearchesAllAnswer) {
  Sql("update CfgBib_Web set SALVA_LOGS = 1");
  constexpr int kClientes = 8, kBuscas = 10;
  const std::vector<std::string> falhas = teste::EmParalelo(kClientes, [](int) {
    for (int i = 0; i < kBuscas; ++i) {
      const sl::TBuscaWeb r = BuscaWeb(Pedido(i % 2 ? "redes" : "sistemas redes"), false, false);
      if (r.Resultados <= 0 || r.Fichas.empty()) throw std::runtime_error("resultado " + std::to_string(r.Resultados));
    }
  });
  for (const std::string& f : falhas) EXPECT_EQ(f, "");
  EXPECT_EQ(data::CountQuery("select count(*) from Acesso"), kClientes * kBuscas);
}

TEST_P(WebBusca, LibraryList) {
  Sql("insert into Bibliotecas (Codigo, Nome, Zefira, Ativo) values (2, 'Central & Norte', 1, 1)");
  Sql("insert into Bibliotecas (Codigo, Nome, Zefira, Ativo) values (1, 'Setorial', 1, 1)");
  Sql("insert into Bibliotecas (Codigo, Nome, Zefira, Ativo) values (3, 'Inativa', 1, 0)");
  EXPECT_EQ(BuscaBiblioteca(),
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Bibliotecas QTDE=\"2\">\n"
            "  <Biblioteca CODIGO=\"1\" NOME=\"Setorial\" />\n"
            "  <Biblioteca CODIGO=\"2\" NOME=\"Central &amp; Norte\" />\n</Bibliotecas>\n");
}

KALMORO_TESTE_MOTORES(WebBusca);

}  // namespace
}  // namespace kalmoro::search
