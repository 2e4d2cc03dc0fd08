// The Busca service's operations over the small catalogue, on both engines:
// what each hands back, the tables it leaves only to its caller, bad input
// and SQL metacharacters that must stay data.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "data/query.h"
#include "search/busca_erros.h"
#include "search/busca_service.h"
#include "search/dicionario.h"
#include "services/erros.h"
#include "search/busca_catalogo.h"
#include "support/paralelo.h"

namespace kalmoro::search {
namespace {

using teste::Codigos;

// Builds the service's request form. Callers pass five-entry arrays and four operators, since
// shorter arrays make the service throw ErroIndiceLista. The exact-phrase list starts as five
// empty entries.
PosicoesBusca Posicoes(std::vector<int> campos, std::vector<std::string> palavras, int numCampos,
                       std::vector<int> operadores = {0, 0, 0, 0}, int tipoBusca = 2) {
  PosicoesBusca p;
  p.iTipoBusca = tipoBusca;
  p.aiCampos = std::move(campos);
  p.iNumCampos = numCampos;
  p.asPalavras = std::move(palavras);
  p.asFraseExata = {"", "", "", "", ""};
  p.aiOperadores = std::move(operadores);
  return p;
}

// One active position, with the other four entries padded so every array keeps full length.
PosicoesBusca UmCampo(int campo, const std::string& palavras) {
  return Posicoes({campo, 0, 0, 0, 0}, {palavras, "", "", "", ""}, 1);
}

FiltrosBusca SoObras() {
  FiltrosBusca f;
  f.iSomenteArtigo = kSoObras;
  return f;
}

// One TBusca serves all calls of a test; the concurrent test builds one per client instead.
class BuscaServico : public teste::CatalogoBusca {
 protected:
  TBusca busca_;
};

// With default filters the search covers works and articles: historia hits works 1, 7 and 10 and
// article 101, giving 4. Busca leaves both tables to the caller. A second drop of the same name
// answers false here, while TDicionario::DescartaTabela answers true for a table already gone.
TEST_P(BuscaServico, BuscaHandsBackBothTablesForTheCallerToDrop) {
  std::string obras, artigos, msg;
  FiltrosBusca f;
  EXPECT_EQ(busca_.Busca(UmCampo(1, "historia"), f, obras, artigos, msg), 4);
  EXPECT_EQ(msg, "");
  EXPECT_EQ(Tabela(obras), (Codigos{1, 7, 10}));
  EXPECT_EQ(Tabela(artigos), (Codigos{101}));
  EXPECT_EQ(TabelasTmp(), 2);
  EXPECT_TRUE(busca_.ApagaTabelaTMP(obras));
  EXPECT_TRUE(busca_.ApagaTabelaTMP(artigos));
  EXPECT_EQ(TabelasTmp(), 0);
  // Dropped already: nothing to drop.
  EXPECT_FALSE(busca_.ApagaTabelaTMP(obras));
}

TEST_P(BuscaServico, ConcurrentClientsMakingAndDroppingTablesAllAnswer) {
  // Every search makes and drops real tables: on SQLite each of those
  // changes the schema under the other connections.
  constexpr int kClientes = 16, kBuscas = 25;
  // 16 clients each run 25 searches, 400 in all, each client on its own TBusca.
  const std::vector<std::string> falhas = teste::EmParalelo(kClientes, [](int) {
    TBusca busca;
    for (int i = 0; i < kBuscas; ++i) {
      std::string obras, artigos, msg;
      const int n = busca.Busca(UmCampo(1, "historia"), FiltrosBusca(), obras, artigos, msg);
      // Tables are dropped before n is checked, so a wrong count still leaves none behind. The
      // thrown text reports n and msg, and every entry EmParalelo returns must be empty.
      busca.ApagaTabelaTMP(obras);
      busca.ApagaTabelaTMP(artigos);
      if (n != 4) throw std::runtime_error("resultado " + std::to_string(n) + " " + msg);
    }
  });
  for (const std::string& f : falhas) EXPECT_EQ(f, "");
  EXPECT_EQ(TabelasTmp(), 0);
}

// 31 distinct words, one more than the 30-term limit, none of them in the catalogue.
std::string TrintaEUma() {
  std::string s;
  for (int i = 0; i < 31; ++i) s += "w" + std::to_string(i) + "x ";
  return s;
}

TEST_P(BuscaServico, TermLimitMessages) {
  std::string obras = "antes", artigos, msg;
  EXPECT_EQ(busca_.Busca(UmCampo(1, TrintaEUma()), FiltrosBusca{}, obras, artigos, msg), -1);
  EXPECT_EQ(msg, "Só é permitido buscar 30 termos no campo palavra-chave.");
  EXPECT_EQ(TabelasTmp(), 0);

  // BuscaWeb replaces the message.
  const services::servlib::TResultBusca web = busca_.BuscaWeb(UmCampo(2, TrintaEUma()), FiltrosBusca{}, {});
  EXPECT_EQ(web.Result, -1);
  EXPECT_EQ(web.sMsgErro, "Desculpe, houve um erro durante a pesquisa.");

  // The legislation author message, whatever the material.
  const services::servlib::TResultBuscaLeg leg = busca_.BuscaLegislacao(UmCampo(4, TrintaEUma()), 0, false, {});
  EXPECT_EQ(leg.Result, -1);
  EXPECT_EQ(leg.sMsgErro, "Só é permitido buscar 30 termos no campo responsabilidade intelectual.");
  EXPECT_EQ(leg.sTabTemp, "");

  // BuscaRapida: 31 entries of words and phrases together; the list stays.
  std::string lista = "1,2", msgRapida;
  EXPECT_EQ(busca_.BuscaRapida(TrintaEUma(), "", 0, 0, 0, kSoObras, lista, msgRapida), -1);
  EXPECT_EQ(lista, "1,2");
  EXPECT_EQ(msgRapida, "Só é permitido buscar 30 termos no campo palavra-chave.");
  // Comma-separated lists of 20 words and 11 phrases. Neither passes 30 alone, but together they
  // make 31, so the call is refused.
  std::string vinte, onze;
  for (int i = 0; i < 20; ++i) vinte += "a" + std::to_string(i) + "b,";
  for (int i = 0; i < 11; ++i) onze += "c" + std::to_string(i) + "d,";
  EXPECT_EQ(busca_.BuscaRapida(vinte, onze, 0, 0, 0, kSoObras, lista, msgRapida), -1);
  EXPECT_EQ(TabelasTmp(), 0);
}

TEST_P(BuscaServico, QuickSearchListsTheCodes) {
  std::string lista = "99", msg;
  // The list is replaced, not appended to, so 99 is gone. parana hits work 10 in both title and
  // subject; with 1 as the fourth argument only one entry comes back.
  EXPECT_EQ(busca_.BuscaRapida("parana", "", 0, 0, 0, kSoObras, lista, msg), 2);
  EXPECT_EQ(lista, "10,10");  // title and subject rows of the same work
  EXPECT_EQ(busca_.BuscaRapida("parana", "", 0, 1, 0, kSoObras, lista, msg), 1);
  EXPECT_EQ(lista, "10");
  // silva is the author of works 1 and 3, giving 2.
  EXPECT_EQ(busca_.BuscaRapida("silva", "", 0, 0, 4, kSoObras, lista, msg), 2);
  EXPECT_EQ(msg, "");
}

TEST_P(BuscaServico, WebSearchWithCriteria) {
  teste::OpcoesDoTesteBusca opcoes([](data::OpcoesInstalacao& o) { o.BuscaEspecifica = true; });
  services::servlib::TCmpVorn cmp;
  cmp.bBuscaEspecifica = true;
  cmp.sClassificacao = " 981 ";
  // Keyword "brasil" (1) and classification 981 (1 and the confidential 4).
  services::servlib::TResultBusca r = busca_.BuscaWeb(UmCampo(1, "brasil"), SoObras(), cmp);
  EXPECT_EQ(r.Result, 1);
  EXPECT_EQ(Tabela(r.sListaObras), (Codigos{1}));
  busca_.ApagaTabelaTMP(r.sListaObras);
  busca_.ApagaTabelaTMP(r.sListaArtigos);
  // OR adds the classified works, still under the work filters.
  cmp.opSQL = "or";
  r = busca_.BuscaWeb(UmCampo(1, "bibliotec"), SoObras(), cmp);
  EXPECT_EQ(Tabela(r.sListaObras), (Codigos{1, 2, 3}));
  busca_.ApagaTabelaTMP(r.sListaObras);
  busca_.ApagaTabelaTMP(r.sListaArtigos);
  // Anything but AND and OR is AND.
  cmp.opSQL = "; delete from obras";
  r = busca_.BuscaWeb(UmCampo(1, "bibliotec"), SoObras(), cmp);
  EXPECT_EQ(r.Result, 0);
  busca_.ApagaTabelaTMP(r.sListaObras);
  busca_.ApagaTabelaTMP(r.sListaArtigos);
  // The catalogue still holding 10 works shows the operator text never ran as SQL.
  EXPECT_EQ(ObrasNoCatalogo(), 10);
  EXPECT_EQ(TabelasTmp(), 0);
}

// ApagaTabelaTMP answers false for an empty name, a catalogue table, a well-formed result name
// with no table, that name with a statement appended, and a name with a shorter middle part. None
// of these touches Obras.
TEST_P(BuscaServico, DropsOnlyResultTables) {
  EXPECT_FALSE(busca_.ApagaTabelaTMP(""));
  EXPECT_FALSE(busca_.ApagaTabelaTMP("Obras"));
  EXPECT_FALSE(busca_.ApagaTabelaTMP("TmpDic_070530_4F2A9C1B7D3E"));  // no such table
  EXPECT_FALSE(busca_.ApagaTabelaTMP("TmpDic_070530_4F2A9C1B7D3E; drop table Obras"));
  EXPECT_FALSE(busca_.ApagaTabelaTMP("TmpDic_0705_4F2A9C1B7D3E"));
  EXPECT_EQ(ObrasNoCatalogo(), 10);
}

// Only words longer than two characters are searched, so do is skipped. For história do Brasil at
// type 150, 601, 602 and 608 hold both words, and see-reference 604 is answered by its Aut_Ver
// target 605. 603 lacks Brasil, 606 is type 100 and 607 is not authorised, giving 4. Type -1 takes
// every type and adds 606; type 110 gives 0.
TEST_P(BuscaServico, AuthoritySearch) {
  auto aut = [](int codigo, const std::string& descricao, int tipo, int remissiva, int autorizado) {
    Sql("insert into Autoridades (Codigo, Descricao, Tipo, Remissiva, Autorizado) values (" + std::to_string(codigo) +
        ", " + data::Aspas(descricao) + ", " + std::to_string(tipo) + ", " + std::to_string(remissiva) + ", " +
        std::to_string(autorizado) + ")");
  };
  aut(601, "História do Brasil", 150, 0, 1);
  aut(602, "Brasil - História", 150, 0, 1);
  aut(603, "História da França", 150, 0, 1);
  aut(604, "Brasil, História do", 150, 1, 1);  // see-reference of 605
  aut(605, "Brasil colônia", 150, 0, 1);
  aut(606, "Do Brasil à história", 100, 0, 1);
  aut(607, "História do Brasil", 150, 0, 0);  // not authorised
  aut(608, "História, Brasil", 150, 0, 1);    // no "do": the short word is not searched
  Sql("insert into Aut_Ver (Autoridade, Remissiva) values (605, 604)");

  struct Caso {
    std::string descricao;
    int tipo;
    int n;
    Codigos codigos;
  };
  const std::vector<Caso> casos = {
      {"história do Brasil", 150, 4, {601, 602, 605, 608}},
      {"história do Brasil", -1, 5, {601, 602, 605, 606, 608}},
      {"HISTORIA   brasil ", 100, 1, {606}},
      {"história do Brasil", 110, 0, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao + " " + std::to_string(c.tipo));
    const services::servlib::TResultBuscaAut r = busca_.BuscaAutoridade(c.descricao, c.tipo);
    EXPECT_EQ(r.Result, c.n);
    // Every case, even one with no hits, names a result table; only a request with no searchable
    // word names none.
    EXPECT_TRUE(TDicionario::EhNomeTabelaTmp(r.sTabTemp)) << r.sTabTemp;
    EXPECT_EQ(Tabela(r.sTabTemp), c.codigos);
    EXPECT_TRUE(busca_.ApagaTabelaTMP(r.sTabTemp));
  }
  // No word of more than two characters: nothing searched, nothing left.
  const services::servlib::TResultBuscaAut nada = busca_.BuscaAutoridade("do a", 150);
  EXPECT_EQ(nada.Result, 0);
  EXPECT_EQ(nada.sTabTemp, "");
  EXPECT_EQ(TabelasTmp(), 0);
}

// Laws 8 and 9 both have proteção in their titles. Summary florestas is in law 8's Abstract and
// full text FLORESTAL in its Notas regardless of case. Number 8666 matches despite the spaces, and
// congresso reaches law 8 through its Ent_Princ authority 501.
TEST_P(BuscaServico, LegislationSearch) {
  struct Caso {
    const char* nome;
    PosicoesBusca pos;
    FiltroLegislacao filtro;
    int n;
    Codigos codigos;
  };
  auto filtro = [](auto ajuste) {
    FiltroLegislacao f;
    ajuste(f);
    return f;
  };
  const PosicoesBusca protecao = UmCampo(2, "proteção");
  // Field 0 with no words, so only the legislation filter applies.
  const PosicoesBusca nada = UmCampo(0, "");
  // iDtAss picks the comparison: 0 on the date, 1 up to it, 2 from it, 3 between two dates. Law 8
  // was signed 2008-02-10 and law 9 2009-05-01, and 1/1/2008 shows that one-digit day and month
  // are accepted.
  const std::vector<Caso> casos = {
      {"words only", protecao, {}, 2, {8, 9}},
      {"words and summary", protecao, filtro([](auto& f) { f.sEmenta = "florestas"; }), 1, {8}},
      {"words and full text", protecao, filtro([](auto& f) { f.sTextoIntegral = "FLORESTAL"; }), 1, {8}},
      {"norm code alone", nada, filtro([](auto& f) { f.iNorma = 2; }), 1, {9}},
      {"number", nada, filtro([](auto& f) { f.sNumero = " 8666 "; }), 1, {8}},
      {"issuing body", nada, filtro([](auto& f) { f.sOrgOrigem = "congresso"; }), 1, {8}},
      {"signed on", nada, filtro([](auto& f) { f.sDtAssIni = "10/02/2008", f.iDtAss = 0; }), 1, {8}},
      {"signed up to", nada, filtro([](auto& f) { f.sDtAssIni = "31/12/2008", f.iDtAss = 1; }), 1, {8}},
      {"signed from", nada, filtro([](auto& f) { f.sDtAssIni = "01/01/2009", f.iDtAss = 2; }), 1, {9}},
      {"signed between", protecao,
       filtro([](auto& f) { f.sDtAssIni = "1/1/2008", f.sDtAssFim = "31/12/2009", f.iDtAss = 3; }), 2, {8, 9}},
      {"words that match no law", UmCampo(2, "biblioteca"), filtro([](auto& f) { f.iNorma = 1; }), 0, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const services::servlib::TResultBuscaLeg r = busca_.BuscaLegislacao(c.pos, 0, false, c.filtro);
    EXPECT_EQ(r.Result, c.n);
    EXPECT_EQ(r.sMsgErro, "");
    EXPECT_EQ(Tabela(r.sTabTemp), c.codigos);
    busca_.ApagaTabelaTMP(r.sTabTemp);
    EXPECT_EQ(TabelasTmp(), 0);
  }
  // Nothing asked: 0 and no table.
  const services::servlib::TResultBuscaLeg vazia = busca_.BuscaLegislacao(nada, 0, false, {});
  EXPECT_EQ(vazia.Result, 0);
  EXPECT_EQ(vazia.sTabTemp, "");
}

// Dates must be real day/month/year values: 31/02/2008 has no such day and 2008-02-10 uses another
// order. Each raises ErroConversao with class EConvertError and the quoted value in its text, and
// no table remains.
TEST_P(BuscaServico, ABadSignatureDateIsTheConversionError) {
  RegistraBusca();
  for (const char* data : {"31/02/2008", "amanhã", "2008-02-10"}) {
    SCOPED_TRACE(data);
    FiltroLegislacao f;
    f.sDtAssIni = data;
    f.iDtAss = 0;
    try {
      busca_.BuscaLegislacao(UmCampo(2, "proteção"), 0, false, f);
      ADD_FAILURE() << "no error";
    } catch (const ErroConversao& e) {
      EXPECT_EQ(services::ClasseDaExcecao(e), "EConvertError");
      EXPECT_EQ(std::string(e.what()), "'" + std::string(data) + "' is not a valid date");
    }
    EXPECT_EQ(TabelasTmp(), 0);
  }
}

// The request arrays are read by index. Three operators, four word entries, no phrase entries, or
// numCampos 6 against five positions each raise ErroIndiceLista. The text names the failing index,
// 3 for a three-entry operator list, and no table is left.
TEST_P(BuscaServico, ShortArraysAreTheIndexError) {
  RegistraBusca();
  PosicoesBusca curta = UmCampo(1, "brasil");
  curta.aiOperadores = {0, 0, 0};
  std::string obras, artigos, msg;
  try {
    busca_.Busca(curta, FiltrosBusca{}, obras, artigos, msg);
    ADD_FAILURE() << "no error";
  } catch (const ErroIndiceLista& e) {
    EXPECT_EQ(services::ClasseDaExcecao(e), "EListError");
    EXPECT_EQ(std::string(e.what()), "List index out of bounds (3)");
  }
  PosicoesBusca semPalavras = UmCampo(1, "brasil");
  semPalavras.asPalavras.resize(4);
  EXPECT_THROW(busca_.BuscaWeb(semPalavras, FiltrosBusca{}, {}), ErroIndiceLista);
  PosicoesBusca semFrases = UmCampo(1, "brasil");
  semFrases.asFraseExata.clear();
  EXPECT_THROW(busca_.BuscaLegislacao(semFrases, 0, false, {}), ErroIndiceLista);
  PosicoesBusca muitos = UmCampo(1, "brasil");
  muitos.iNumCampos = 6;
  EXPECT_THROW(busca_.Busca(muitos, FiltrosBusca{}, obras, artigos, msg), ErroIndiceLista);
  EXPECT_EQ(TabelasTmp(), 0);
}

// Only works come back, and confidential work 4 and law 8 are left out. Location sala matches
// Local 11, library 1's item location, giving 1, 3 and 10. Registration dates exist only for works
// 2 (2008-05-05) and 3 (2009-01-10): 2008 gives {2} and from 2008 gives {2,3}. Classification 981
// OR from 2009 gives {1} ∪ {3}, while AND gives nothing.
TEST_P(BuscaServico, CriteriaSearch) {
  struct Caso {
    const char* nome;
    services::servlib::TCmpVorn cmp;
    int n;
    Codigos codigos;
    std::string msg;
  };
  auto cmp = [](auto ajuste) {
    services::servlib::TCmpVorn c;
    ajuste(c);
    return c;
  };
  // In the years case, registration from 2000 keeps works 2 and 3, and year 2004 onward keeps only
  // 3 (2005, against 2003 for work 2).
  const std::vector<Caso> casos = {
      {"classification, confidential left out", cmp([](auto& c) { c.sClassificacao = "981"; }), 1, {1}, ""},
      {"item code", cmp([](auto& c) { c.sTombo = "ex3"; }), 1, {3}, ""},
      {"location", cmp([](auto& c) { c.sTblOpcEx = "sala"; }), 3, {1, 3, 10}, ""},
      {"notes, laws left out", cmp([](auto& c) { c.sNotas = "florestal"; }), 0, {}, ""},
      {"registration dates", cmp([](auto& c) { c.sDataIni = "01/01/2008", c.sDataFim = "31/12/2008"; }), 1, {2}, ""},
      {"registration from", cmp([](auto& c) { c.sDataIni = "01/01/2008"; }), 2, {2, 3}, ""},
      {"classification OR date",
       cmp([](auto& c) { c.sClassificacao = "981", c.sDataIni = "01/01/2009", c.opSubSQL = "OR"; }), 2, {1, 3}, ""},
      {"classification AND date", cmp([](auto& c) { c.sClassificacao = "981", c.sDataIni = "01/01/2009"; }), 0, {}, ""},
      {"years", cmp([](auto& c) { c.sDataIni = "01/01/2000", c.sAnoIni = "2004"; }), 1, {3}, ""},
      {"language", cmp([](auto& c) { c.sDataIni = "01/01/2000", c.sIdioma = "ingl"; }), 1, {3}, ""},
      {"material", cmp([](auto& c) { c.sDataIni = "01/01/2000", c.iMaterial = 2; }), 1, {3}, ""},
      {"no criterion", cmp([](auto&) {}), 0, {}, "ERRO"},
  };
  Sql("insert into Local (Codigo, Descricao) values (11, 'Sala de leitura')");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const services::servlib::TResultBusca r = busca_.BuscaEspecifica(c.cmp);
    EXPECT_EQ(r.Result, c.n);
    EXPECT_EQ(r.sMsgErro, c.msg);
    EXPECT_EQ(Tabela(r.sListaObras), c.codigos);
    EXPECT_EQ(r.sListaArtigos, "");
    // A table name comes back for every case, the no-criterion one included, and must be dropped.
    EXPECT_TRUE(busca_.ApagaTabelaTMP(r.sListaObras));
  }
  EXPECT_EQ(TabelasTmp(), 0);
}

// Quotes and SQL metacharacters in every text field are only ever data.
TEST_P(BuscaServico, SqlMetacharactersStayData) {
  // Each string mixes quotes, statement separators, SQL comments or a LIKE wildcard.
  const std::vector<std::string> maliciosos = {"'; drop table obras; --", "\"'); delete from Obras; --",
                                               "x' or '1'='1", "%' union select codigo from obras --"};
  for (const std::string& m : maliciosos) {
    SCOPED_TRACE(m);
    // Every field code used here except 9, on two positions joined by operator 1, with the same
    // string as both words and phrase.
    for (int campo : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
      PosicoesBusca p = Posicoes({campo, campo, 0, 0, 0}, {m, m, m, m, m}, 2, {0, 1, 0, 0});
      p.asFraseExata = {m, m, m, m, m};
      std::string obras, artigos, msg;
      const int n = busca_.Busca(p, FiltrosBusca{}, obras, artigos, msg);
      EXPECT_GE(n, 0) << campo;
      busca_.ApagaTabelaTMP(obras);
      busca_.ApagaTabelaTMP(artigos);
    }
    std::string lista, msg;
    // Each service must treat the string as plain text that matches nothing: 0 hits, no table left
    // and no catalogue row lost.
    EXPECT_EQ(busca_.BuscaRapida(m, m, 0, 0, 0, 0, lista, msg), 0);
    FiltroLegislacao f;
    f.sNumero = f.sOrgOrigem = f.sEmenta = f.sTextoIntegral = m;
    const auto leg = busca_.BuscaLegislacao(UmCampo(1, m), 0, false, f);
    EXPECT_EQ(leg.Result, 0);
    busca_.ApagaTabelaTMP(leg.sTabTemp);
    const auto aut = busca_.BuscaAutoridade(m, -1);
    EXPECT_EQ(aut.Result, 0);
    busca_.ApagaTabelaTMP(aut.sTabTemp);
    services::servlib::TCmpVorn c;
    c.sClassificacao = c.sTombo = c.sNotas = c.sResumo = c.sCmpOpcEx = c.sTblOpcEx = c.sDataIni = c.sDataFim =
        c.opSQL = c.opSubSQL = c.sAnoIni = c.sAnoFim = c.sIdioma = m;
    const auto esp = busca_.BuscaEspecifica(c);
    EXPECT_EQ(esp.Result, 0);
    busca_.ApagaTabelaTMP(esp.sListaObras);
    EXPECT_FALSE(busca_.ApagaTabelaTMP(m));
    EXPECT_EQ(ObrasNoCatalogo(), 10);
    EXPECT_EQ(TabelasTmp(), 0);
  }
}

KALMORO_TESTE_MOTORES(BuscaServico);

}  // namespace
}  // namespace kalmoro::search
