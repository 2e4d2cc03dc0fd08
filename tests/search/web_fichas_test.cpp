// The record documents of the result pages (MontaFichas, MontaFichasAutoridade)
// on both engines: ordinals, the fields of each record type, configuration
// flags and installation options, links, and golden documents.
#include <gtest/gtest.h>

#include "data/installation.h"
#include "data/query.h"
#include "search/busca_erros.h"
#include "search/fichas.h"
#include "search/web_busca.h"
#include "support/banco_teste.h"
#include "search/web_apoio.h"
#include "search/web_golden.h"

namespace kalmoro::search {
namespace {

using teste::Sql;

// True when `trecho` occurs anywhere in `doc`; the tests check fragments of a record document,
// never a whole one.
bool Tem(const std::string& doc, const std::string& trecho) {
  return doc.find(trecho) != std::string::npos;
}

// Each test starts from the catalogue of CriaCatalogo, so the codes in the page texts below (10 to
// 15, 30, 31, authorities 1 to 5) refer to those rows.
class WebFichas : public teste::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    teste::CriaCatalogo();
  }
  // Every call writes all six settings at once, five in CfgBib_Web and RES_PER in cfgbib, so a
  // test turns earlier flags off by calling it again with zeros.
  static void Flags(int ano, int chamada, int dataCad, int autoridades, int servicos, int resPer) {
    Sql("update CfgBib_Web set FICHA_EXIBE_ANO = " + std::to_string(ano) + ", FICHA_EXIBE_CHAMADA = " +
        std::to_string(chamada) + ", FICHA_EXIBE_DATA_CAD = " + std::to_string(dataCad) +
        ", HAB_CAT_AUTORIDADES = " + std::to_string(autoridades) + ", HAB_SERVICOS = " + std::to_string(servicos));
    Sql("update cfgbib set RES_PER = " + std::to_string(resPer));
  }
};

// The ordinal of a page's first entry follows from its number and the page size: "[3]" with 10 per
// page gives 21 to 12.1 and 22 to 30.3.
TEST_P(WebFichas, OrdinalsCountEveryEntryButPortalLegislation) {
  const std::string p3 = MontaFichas(10, "[3]12.1, 30.3", false);
  EXPECT_TRUE(Tem(p3, "<Ficha Tipo=\"1\" Registro=\"21\">")) << p3;
  EXPECT_TRUE(Tem(p3, "<Ficha Tipo=\"3\" Registro=\"22\">"));

  // In portal mode the legislation entry 14.2 yields no record and takes no ordinal, so 11.1
  // becomes record 1; without the flag it is record 2.
  const std::string portal = MontaFichas(10, "[1]14.2, 11.1", true);
  EXPECT_FALSE(Tem(portal, "Tipo=\"2\""));
  EXPECT_TRUE(Tem(portal, "<Ficha Tipo=\"1\" Registro=\"1\">")) << portal;
  const std::string web = MontaFichas(10, "[1]14.2, 11.1", false);
  EXPECT_TRUE(Tem(web, "<Ficha Tipo=\"2\" Registro=\"1\">")) << web;
  EXPECT_TRUE(Tem(web, "<Ficha Tipo=\"1\" Registro=\"2\">"));

  // An entry without a type and a work that no longer exists take their ordinals.
  const std::string buracos = MontaFichas(10, "[1]77, 99.1, 11.1", false);
  // The first and last "<Ficha" are the same one, so only 11.1 yields a record, yet it is numbered
  // 3 because 77 and 99.1 used up ordinals 1 and 2.
  EXPECT_EQ(buracos.find("<Ficha"), buracos.rfind("<Ficha"));
  EXPECT_TRUE(Tem(buracos, "<Ficha Tipo=\"1\" Registro=\"3\">")) << buracos;
}

TEST_P(WebFichas, BadPageTextsFailWithTheConversionError) {
  // Each text breaks the format another way: a page that is not a number, no page in brackets, a
  // code that is not a number, and a space inside a code.
  for (const char* texto : {"[x]11.1", "11.1", "[1]abc.1", "[1]11.1, 1 2.1"}) {
    EXPECT_THROW(MontaFichas(10, texto, false), ErroConversao) << texto;
  }
  EXPECT_THROW(MontaFichasAutoridade(10, "[1]1, dois"), ErroConversao);
  // An empty page is a document with the root alone.
  EXPECT_EQ(MontaFichas(10, "[2]", false), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Pagina />\n");
}

TEST_P(WebFichas, PeriodicalYearText) {
  Flags(1, 0, 0, 0, 0, 0);
  struct Caso {
    const char* inicio;
    const char* fim;
    const char* esperado;
  };
  // A null pointer writes SQL null; one year alone is shown by itself, two are joined by " - ",
  // and with neither there is no ANO field.
  for (const Caso& c : {Caso{"1990", nullptr, "1990"}, Caso{nullptr, "2000", "2000"}, Caso{"1990", "2000", "1990 - 2000"},
                        Caso{nullptr, nullptr, nullptr}}) {
    Sql(std::string("update Obras set Ano_Inicio = ") + (c.inicio ? data::Aspas(c.inicio) : "null") +
        ", Ano_Termino = " + (c.fim ? data::Aspas(c.fim) : "null") + " where Codigo = 10");
    const std::string doc = MontaFichas(10, "[1]10.0", false);
    if (c.esperado) {
      EXPECT_TRUE(Tem(doc, std::string("<ANO Descricao=\"Ano Inicial e Final\" Valor=\"") + c.esperado + "\" />"))
          << doc;
    } else {
      EXPECT_FALSE(Tem(doc, "<ANO ")) << doc;
    }
  }
  Flags(0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(Tem(MontaFichas(10, "[1]10.0", false), "<ANO "));
}

TEST_P(WebFichas, TitleComplements) {
  const std::string doc = MontaFichas(10, "[1]11.1, 12.1, 31.4", false);
  // Numeric edition: " ed." added; the physical medium comes first.
  EXPECT_TRUE(Tem(doc, "<TITULO Descricao=\"Título\" Titulo=\"Sistemas de bibliotecas\" "
                       "Complemento=\"[Impresso]: teoria / 2 ed.\" />"))
      << doc;
  // With no subtitle the complement starts at "/ ", and an edition that is not a bare number is
  // kept as written, without " ed." added.
  EXPECT_TRUE(Tem(doc, "Titulo=\"Administração de redes e sistemas\" Complemento=\"/ 2. ed. rev.\""));
  // Chapter 31 sits in issue 21 of work 15, so its record carries that work's title and complement
  // under TIT_OBRA.
  EXPECT_TRUE(Tem(doc, "<TIT_OBRA Descricao=\"Título da obra\" Titulo=\"Manual de redes\" "
                       "Complemento=\": guia / 3 ed.\" />"));
}

// 71 characters come back whole; 72 are cut to "é", 67 "b" and "...", which is 71 characters when
// é counts as one.
TEST_P(WebFichas, AbstractCutAfterSeventyOneCharacters) {
  const std::string setenta1(71, 'a');
  const std::string setenta2 = "é" + std::string(71, 'b');
  Sql("update Obras set Abstract = " + data::Aspas(setenta1) + " where Codigo = 14");
  EXPECT_TRUE(Tem(MontaFichas(10, "[1]14.2", false), "Valor=\"" + setenta1 + "\""));
  Sql("update Obras set Abstract = " + data::Aspas(setenta2) + " where Codigo = 14");
  EXPECT_TRUE(Tem(MontaFichas(10, "[1]14.2", false), "Valor=\"é" + std::string(67, 'b') + "...\""));
}

TEST_P(WebFichas, ReserveAndServiceLinks) {
  struct Caso {
    int servicos, resPer;
    const char* entrada;
    bool reservar, aquisicao;
  };
  // HAB_SERVICOS gates both service links; monograph 11 can be reserved whatever RES_PER is,
  // periodical 10 only with RES_PER set, and legislation, articles and chapters never show the
  // reserve link.
  for (const Caso& c : {Caso{1, 0, "[1]11.1", true, true}, Caso{1, 0, "[1]10.0", false, true},
                        Caso{1, 1, "[1]10.0", true, true}, Caso{0, 1, "[1]10.0", false, false},
                        Caso{0, 0, "[1]11.1", false, false}, Caso{1, 1, "[1]14.2", false, true},
                        Caso{1, 1, "[1]30.3", false, true}, Caso{1, 1, "[1]31.4", false, true}}) {
    Flags(0, 0, 0, 0, c.servicos, c.resPer);
    const std::string doc = MontaFichas(10, c.entrada, false);
    EXPECT_TRUE(Tem(doc, "<LINK_SELECIONAR Descricao=\"Selecionar\" />")) << c.entrada;
    EXPECT_EQ(Tem(doc, "<LINK_RESERVAR Descricao=\"Reservar\" />"), c.reservar) << c.entrada << c.servicos << c.resPer;
    EXPECT_EQ(Tem(doc, "<LINK_AQUISICAO Descricao=\"Aquisição\" />"), c.aquisicao) << c.entrada;
  }
  // Media and items of work 11; the label of the media link follows the installation.
  const std::string doc = MontaFichas(10, "[1]11.1, 13.1", false);
  EXPECT_TRUE(Tem(doc, "<LINK_MIDIAS Descricao=\"Doc. Digital\" />"));
  EXPECT_EQ(doc.find("<LINK_EXEMPLAR"), doc.rfind("<LINK_EXEMPLAR")) << "work 13 has no item";
  data::OpcoesInstalacao o;
  o.RotuloMidias = true;
  // The options apply while `opcoes` lives, which is why the tests below scope them in braces.
  teste::OpcoesDoTeste opcoes(o);
  EXPECT_TRUE(Tem(MontaFichas(10, "[1]11.1", false), "<LINK_MIDIAS Descricao=\"Mídias\" />"));
}

TEST_P(WebFichas, MissingAuthorsAndSubjectsLeaveTheirFieldsOut) {
  // Deleting from AutArt alone is enough to leave article 30 with no author to show.
  Sql("delete from AutArt where Artigo = 30");
  const std::string doc = MontaFichas(10, "[1]30.3, 13.1, 11.1", false);
  EXPECT_EQ(doc.find("<AUTOR"), std::string::npos) << doc;
  // Only work 11 has subject links: its first one (sequence 1).
  EXPECT_EQ(doc.find("<ASSUNTO"), doc.rfind("<ASSUNTO"));
  EXPECT_TRUE(Tem(doc, "<ASSUNTO Descricao=\"Assunto\" Codigo=\"4\" Desc_Princ=\"Bibliotecas\""));
}

TEST_P(WebFichas, CallNumberOrderFollowsTheInstallation) {
  Flags(0, 1, 0, 0, 0, 0);
  Sql("update Obras set Classificacao = '981', PHA = 'S586h', Classif_Comp = null, Classif_Outras = 'REF', "
      "Codnum = null where Codigo = 15");
  Sql("update Obras set Classif_Comp = 'v.2' where Codigo = 11");
  // Classification, PHA, the empty complement and the other information are joined by single
  // spaces, hence the double space in "981 S586h  REF".
  EXPECT_TRUE(Tem(MontaFichas(10, "[1]15.1", false), "Valor=\"981 S586h  REF\""));
  {
    data::OpcoesInstalacao o;
    o.OutrasInfPrimeiro = true;
    o.ComplementoPrimeiro = true;  // OutrasInfPrimeiro wins
    teste::OpcoesDoTeste opcoes(o);
    // With both options set the other information leads and the complement keeps its place at the
    // end.
    EXPECT_TRUE(Tem(MontaFichas(10, "[1]15.1", false), "<CHAMADA Descricao=\"Nº de Chamada\" Valor=\"REF 981 S586h\" />"));
  }
  {
    data::OpcoesInstalacao o;
    o.ComplementoPrimeiro = true;
    teste::OpcoesDoTeste opcoes(o);
    EXPECT_TRUE(Tem(MontaFichas(10, "[1]11.1", false), "Valor=\"v.2 025.04 S586s\""));
    // Articles and chapters ignore ComplementoPrimeiro.
    Sql("update Obras set Classif_Comp = 'c1' where Codigo = 10");
    // Article 30 is in issue 20 of periodical 10, so its call number is built from work 10's
    // fields, with the complement still last.
    EXPECT_TRUE(Tem(MontaFichas(10, "[1]30.3", false), "Valor=\"020 R454 c1\""));
  }
  // The flag hides the call number of works only.
  Flags(0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(Tem(MontaFichas(10, "[1]11.1", false), "<CHAMADA"));
  EXPECT_TRUE(Tem(MontaFichas(10, "[1]30.3", false), "<CHAMADA"));
}

TEST_P(WebFichas, RegistrationDateAndFloorOptions) {
  Flags(0, 0, 1, 0, 0, 0);
  // The stored date 2021-03-10 is shown as day, month and two-digit year.
  EXPECT_TRUE(Tem(MontaFichas(10, "[1]11.1", false), "<DATA Descricao=\"Data de Cadastro\" Valor=\"10/03/21\" />"));
  data::OpcoesInstalacao o;
  o.DataPublicacao = true;
  o.LinhaAndar = true;
  teste::OpcoesDoTeste opcoes(o);
  const std::string doc = MontaFichas(10, "[1]11.1", false);
  // DataPublicacao changes only the label; the value is still the registration date.
  EXPECT_TRUE(Tem(doc, "<DATA Descricao=\"Data de Publicação\" Valor=\"10/03/21\" />")) << doc;
  // Work 11: monograph, material 1, classification 025.04, an item in library 1.
  EXPECT_TRUE(Tem(doc, "<ANDAR Descricao=\"Andar\" Valor=\"4º\" />")) << doc;
}

TEST_P(WebFichas, FloorOfAWork) {
  struct Caso {
    int tipo, midia;
    const char* classif;
    const char* esperado;
  };
  for (const Caso& c : {Caso{1, 12, "530.1", "2º"}, Caso{1, 12, "TM", "Térreo"}, Caso{0, 12, "100", "S1"},
                        Caso{1, 40, "100", "4º"}, Caso{1, 12, "", ""}, Caso{1, 12, "981", "2º"},
                        Caso{1, 15, "100", "2º"}, Caso{1, 12, "100", "4º"}, Caso{1, 12, "DV", "2º"}}) {
    // Each case rewrites type, medium and classification of work 11 before reading its floor, so
    // the cases do not depend on each other; an empty classification yields an empty floor.
    Sql(std::string("update Obras set Tipo = ") + std::to_string(c.tipo) + ", Midia = " + std::to_string(c.midia) +
        ", Classificacao = " + data::Aspas(c.classif) + " where Codigo = 11");
    EXPECT_EQ(RetornaAndarMelvora(11), c.esperado) << c.classif << " " << c.midia;
  }
  // The item's library is also read: with it in library 2 the same work gives "3º - Hospital", and
  // a work code with no row gives an empty text.
  Sql("update Exemplar set Biblioteca = 2 where Obra = 11");
  EXPECT_EQ(RetornaAndarMelvora(11), "3º - Hospital");
  EXPECT_EQ(RetornaAndarMelvora(999), "");
}

TEST_P(WebFichas, GoldenDocuments) {
  // All six settings on, so the stored documents hold every optional field and link.
  Flags(1, 1, 1, 1, 1, 1);
  teste::ConfereGolden("fichas_pagina.xml", MontaFichas(10, "[1]10.0, 11.1, 14.2, 30.3, 31.4", false));
  // Page 2 starts at ordinal 11; authority 404 does not exist in the catalogue.
  teste::ConfereGolden("fichas_autoridade.xml", MontaFichasAutoridade(10, "[2]5, 1, 404"));
  // The search's paging document and page 1's records are compared too, with two results per page.
  Sql("update CfgBib_Web set NUM_RESULTADOS = 2");
  const sl::TBuscaWeb r = BuscaWeb(teste::Pedido("redes"), false, false);
  teste::ConfereGolden("busca_redes_paginacao.xml", r.Paginacao);
  teste::ConfereGolden("busca_redes_fichas.xml", r.Fichas);
}

KALMORO_TESTE_MOTORES(WebFichas);

}  // namespace
}  // namespace kalmoro::search
