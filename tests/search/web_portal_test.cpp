// The Portal service on both engines: the paging document of a Busca
// search's tables, its record document, and Hello after a database failure;
// and the Web_Consulta and Portal operations through the binary message.
#include <gtest/gtest.h>

#include "data/database.h"
#include "data/query.h"
#include "patron/web_consulta_busca.h"
#include "search/dicionario.h"
#include "search/portal.h"
#include "search/web_busca_paginas.h"
#include "services/dispatch.h"
#include "services/mensagem.h"
#include "services/registro.h"
#include "support/banco_teste.h"
#include "search/web_apoio.h"
#include "search/web_golden.h"

namespace kalmoro::search {
namespace {

using teste::Sql;

// Wraps a plain string as a wire Texto argument for the binary calls below.
services::wire::Valor Txt(const std::string& s) {
  return services::wire::Texto{s, false};
}

bool Tem(const std::string& doc, const std::string& trecho) {
  return doc.find(trecho) != std::string::npos;
}

// Runs once per database engine through KALMORO_TESTE_MOTORES. Each test starts from the catalog
// made by CriaCatalogo. Every result table it creates is recorded in criadas_ so that TearDown can
// check it and drop it.
class WebPortal : public teste::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    teste::CriaCatalogo();
  }
  // A result table holding `codigos`, as a Busca search leaves it.
  std::string Tabela(const std::string& selectCodigos) {
    // Names a temporary table through the same dictionary call a search uses, so the names match
    // what the portal accepts. An empty select leaves the table without rows.
    TDicionario d(false);
    const std::string nome = d.PreparaTabelaTmp("", false);
    if (!selectCodigos.empty()) Sql("insert into " + nome + " (Codigo) " + selectCodigos);
    criadas_.push_back(nome);
    return nome;
  }
  void TearDown() override {
    TDicionario d(false);
    for (const std::string& t : criadas_) {
      // The check runs before the drop. A table the portal dropped or renamed would fail here, and
      // would otherwise go unnoticed.
      EXPECT_TRUE(d.ExisteTabela(t)) << "the portal must leave the caller's tables alone";
      d.DescartaTabela(t);
    }
    BancoTeste::TearDown();
  }
  std::vector<std::string> criadas_;
};

// Five codes from the two tables (works 11, 12, 13 as type 1; articles 30 and 31 as types 3 and 4)
// fit in one page. Merged and sorted by title, they come out as 12, 13, 30, 31, 11.
TEST_P(WebPortal, PagingOfTheResultTablesSortedByTitle) {
  TPortal portal;
  const std::string doc = portal.MontaPaginacao(Tabela("select Codigo from Obras where Codigo in (11, 12, 13)"),
                                                Tabela("select Codigo from Artigos"));
  EXPECT_EQ(doc,
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Paginas>\n"
            "  <Pag num=\"1\" cod=\"[1]12.1, 13.1, 30.3, 31.4, 11.1\" />\n</Paginas>\n");
}

// The first page holds ten entries and there are 100 Pag elements. So at most 1000 of the 1500
// codes above 1000 are paged, sorted before the cap is applied.
TEST_P(WebPortal, PagingCapsAtAThousandTitlesInOrder) {
  teste::CriaMassa(1500);
  TPortal portal;
  const std::string doc =
      portal.MontaPaginacao(Tabela("select Codigo from Obras where Codigo > 1000"), Tabela(""));
  pugi::xml_document x;
  ASSERT_TRUE(x.load_string(doc.c_str()));
  EXPECT_EQ(std::distance(x.child("Paginas").children("Pag").begin(), x.child("Paginas").children("Pag").end()), 100);
  EXPECT_TRUE(Tem(doc, "cod=\"[1]1001.1, 1010.1, 1100.1, 2000.1, 2001.1, 2002.1, 2003.1, 2004.1, 2005.1, 2006.1\""))
      << doc.substr(0, 300);
  // Sorted as text, the thousandth title is "Massa 548" (code 1548).
  EXPECT_TRUE(Tem(doc, "1548.1\" />\n</Paginas>")) << doc.substr(doc.size() - 200);
}

// A plain table name, a name with SQL appended, and two result tables without rows all produce the
// same empty Paginas document. The count afterwards shows Obras still has its 6 rows.
TEST_P(WebPortal, PagingRefusesNamesThatAreNotResultTables) {
  TPortal portal;
  const std::string vazio = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Paginas />\n";
  EXPECT_EQ(portal.MontaPaginacao("Obras", Tabela("")), vazio);
  EXPECT_EQ(portal.MontaPaginacao("TmpDic_260101_AAAAAAAAAAAA; drop table Obras", "x"), vazio);
  EXPECT_EQ(portal.MontaPaginacao(Tabela(""), Tabela("")), vazio);
  EXPECT_EQ(data::CountQuery("select count(*) from Obras"), 6);
}

TEST_P(WebPortal, PortalRecords) {
  TPortal portal;
  const std::string doc = portal.BuscaXMLPagina("[2]10.0, 14.2, 11.1, 30.3, 31.4, 77");
  EXPECT_FALSE(Tem(doc, "Tipo=\"2\""));
  EXPECT_TRUE(Tem(doc, "<Ficha Tipo=\"0\" Registro=\"11\">")) << doc;
  EXPECT_TRUE(Tem(doc, "<Ficha Tipo=\"1\" Registro=\"12\">"));
  EXPECT_TRUE(Tem(doc, "<TITULO Valor=\"Sistemas de bibliotecas: teoria / 2 ed.\" />"));
  EXPECT_TRUE(Tem(doc, "<ASSUNTO Valor=\"Bibliotecas\" />"));
  EXPECT_TRUE(Tem(doc, "<ANO Valor=\"1990 - 2000\" />"));
  EXPECT_TRUE(Tem(doc, "<TIT_PER Valor=\"Revista de sistemas: boletim / ano: 2001, vol: 5, num: 2\" />")) << doc;
  EXPECT_TRUE(Tem(doc, "<TIT_OBRA Valor=\"Manual de redes: guia / 3 ed.\" />"));
  EXPECT_FALSE(Tem(doc, "Descricao=")) << "portal records carry values only";
  teste::ConfereGolden("portal_pagina.xml", doc);
  // An article whose issue has no item yields no record.
  Sql("delete from Exemplar where CodEx = 2");
  EXPECT_FALSE(Tem(portal.BuscaXMLPagina("[1]30.3"), "<Ficha"));
}

// A healthy Hello logs nothing about the pool and leaves at least one pooled connection. Renaming
// cfgbib makes the next Hello fail inside. It is caught, logged under "Pool de Conexões", and the
// pool is emptied to zero. After the rename is undone, a count query succeeds on a newly opened
// connection.
TEST_P(WebPortal, HelloEmptiesThePoolAfterAFailure) {
  TPortal portal;
  portal.Hello();
  EXPECT_EQ(LogErros().find("Pool de Conexões"), std::string::npos);
  EXPECT_GE(data::TamanhoPool(), 1u);
  Sql("alter table cfgbib rename to cfgbib_fora");
  EXPECT_NO_THROW(portal.Hello());
  EXPECT_NE(LogErros().find("Rotina/Tabela: Pool de Conexões"), std::string::npos) << LogErros();
  EXPECT_EQ(data::TamanhoPool(), 0u);
  // The next call opens a fresh connection.
  Sql("alter table cfgbib_fora rename to cfgbib");
  EXPECT_EQ(data::CountQuery("select count(*) from cfgbib"), 1);
}

// Through the binary message, as the front ends call.
class WebMensagem : public WebPortal {
 protected:
  // Registers the services, encodes the request with a new client id, and passes it through
  // ProcessaMensagemBinaria as a front end's message would arrive. It then decodes the answer with
  // a size cap of 1 << 26, which is 67108864 bytes. The dereference assumes the operation is
  // registered.
  static services::Resposta Chama(std::string_view servico, std::string_view operacao,
                                  const std::vector<services::wire::Valor>& args) {
    services::RegistraServicos();
    RegistraPortal();
    patron::RegistraWebConsultaBusca();
    const services::Operacao& op = *services::ServLib().OperacaoPorNome(servico, operacao);
    const std::string pedido = services::CodificaRequisicao(op, args, services::wire::NovoIdCliente(), {});
    const std::string bytes = services::ProcessaMensagemBinaria(pedido, {});
    services::Resposta r;
    services::wire::ErroDecodificacao erro;
    EXPECT_TRUE(services::DecodificaResposta(bytes, op, 1 << 26, {}, r, erro)) << erro.oque;
    return r;
  }
};

// NUM_RESULTADOS = 2 puts two codes on each page, so the five results make three pages and page 2
// is "[2]15.1, 30.3". A page number that is not numeric comes back as an EConvertError answer
// rather than a failed call. At the end no temporary tables remain.
TEST_P(WebMensagem, SearchAndPagesOverTheWire) {
  using services::servlib::ParaValor;
  Sql("update CfgBib_Web set NUM_RESULTADOS = 2");
  const services::Resposta busca =
      Chama("Web_Consulta", "BuscaWeb", {ParaValor(teste::Pedido("redes")), false, false});
  ASSERT_FALSE(busca.excecao) << busca.texto;
  const auto r = services::servlib::DeValor<teste::sl::TBuscaWeb>(busca.resultado);
  EXPECT_EQ(r.Resultados, 5);
  EXPECT_EQ(CodigosDaPagina(r.Paginacao, 2), "[2]15.1, 30.3");

  const services::Resposta pagina = Chama("Web_Consulta", "MontaFichas", {Txt("[2]15.1, 30.3"), false});
  ASSERT_FALSE(pagina.excecao) << pagina.texto;
  EXPECT_TRUE(Tem(services::servlib::DeValor<std::string>(pagina.resultado), "<Ficha Tipo=\"3\" Registro=\"4\">"));

  const services::Resposta ruim = Chama("Web_Consulta", "MontaFichas", {Txt("[dois]15.1"), false});
  EXPECT_TRUE(ruim.excecao);
  EXPECT_EQ(ruim.classe, "EConvertError") << ruim.texto;

  const services::Resposta portal = Chama("Portal", "BuscaXMLPagina", {Txt("[1]11.1")});
  ASSERT_FALSE(portal.excecao) << portal.texto;
  EXPECT_TRUE(Tem(services::servlib::DeValor<std::string>(portal.resultado), "<CODIGO Valor=\"11\" />"));

  const services::Resposta aut = Chama("Web_Consulta", "MontaFichasAutoridade", {Txt("[1]3")});
  ASSERT_FALSE(aut.excecao) << aut.texto;
  EXPECT_TRUE(Tem(services::servlib::DeValor<std::string>(aut.resultado), "Valor=\"Informática\""));
  EXPECT_EQ(teste::TabelasTmp(), 0);
}

// Instantiates both fixtures once per database engine.
KALMORO_TESTE_MOTORES(WebPortal);
KALMORO_TESTE_MOTORES(WebMensagem);

}  // namespace
}  // namespace kalmoro::search
