/*
 * Implements the three operations of the Portal service and registers them with the service
 * registry. MontaPaginacao checks the two result table names, merges works and articles in one
 * query sorted by title with a row limit, and hands entries of the form "code.type" to
 * CortaPaginas to cut into pages. BuscaXMLPagina passes the page text to MontaFichasPortal.
 * RegistraPortal binds each operation name to a lambda that reads named arguments from the call
 * and returns the XML converted from UTF-8 to UTF-16.
 */
#include "search/portal.h"

#include <exception>
#include <vector>

#include "data/database.h"
#include "data/log_erro.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "data/xml.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"
#include "search/portal_fichas.h"
#include "search/web_busca.h"
#include "search/web_busca_paginas.h"
#include "services/registro.h"
#include "services/wire/codec_valor.h"

namespace kalmoro::search {
namespace {

constexpr const char* kServico = "Portal";

}  // namespace

void TPortal::Hello() {
  try {
    // The result is discarded; the statement is only there to show whether the database answers.
    data::StringQuery("select GER_VERSAO From Cfgbib");
  } catch (const std::exception& e) {
    // The nested try keeps a logging failure from skipping EsvaziaPool or escaping Hello.
    try {
      data::LogErro("Pool de Conexões", e.what(), "LogError.txt", "Rotina/Tabela: ", "Erro: ");
    } catch (const std::exception&) {
      // The log is out of reach too; emptying the pool is what matters here.
    }
    data::EsvaziaPool();
  }
}

std::string TPortal::MontaPaginacao(const std::string& sTmpObras, const std::string& sTmpArtigos) {
  pugi::xml_document doc;
  pugi::xml_node raiz = doc.append_child("Paginas");
  const std::string obras = Aparado(sTmpObras);
  const std::string artigos = Aparado(sTmpArtigos);
  // The names go into SQL text: only result table names are accepted.
  if (!TDicionario::EhNomeTabelaTmp(obras) || !TDicionario::EhNomeTabelaTmp(artigos)) return data::TextoXml(doc);
  data::TQueryAux q;
  // Article rows get o.Tipo + 3, so an article of a periodical (0) becomes 3, kArtigo, and one of
  // a monograph (1) becomes 4, kCapitulo. Ordering by Tipo and then Codigo fixes the order among
  // equal or null titles, and LIMIT caps the rows.
  q.OpenQuery("select Codigo, Titulo, Tipo from (select o.Codigo as Codigo, o.Titulo as Titulo, o.Tipo as Tipo "
              "from Obras o where o.Codigo in (select Codigo from " + obras +
              ") UNION ALL select a.Codigo, a.Titulo, (o.Tipo + 3) from Artigos a "
              "join Numeros n on n.Codigo = a.Numero join Obras o on o.Codigo = n.Obra "
              "where a.Codigo in (select Codigo from " + artigos +
              ")) Tabela Order By Titulo asc NULLS LAST, Tipo, Codigo LIMIT " + std::to_string(kLimitePaginacao));
  std::vector<std::string> entradas;
  // Each entry takes the form "12.1", which TipoEntrada and CodigoEntrada split apart again when
  // the page is built.
  for (; !q.Eof(); q.Next()) entradas.push_back(q.AsString("Codigo") + "." + q.AsString("Tipo"));
  CortaPaginas(raiz, entradas, kTamanhoPaginaPortal);
  return data::TextoXml(doc);
}

std::string TPortal::BuscaXMLPagina(const std::string& sCodigos) {
  return MontaFichasPortal(sCodigos);
}

void RegistraPortal() {
  using services::Chamada;
  using Op = std::function<void(TPortal&, Chamada&)>;
  // The factory makes a fresh TPortal for each call, so no state carries over between calls.
  services::RegistraFabrica(kServico, std::make_shared<services::FabricaPorChamada>(
                                          [] { return std::make_unique<TPortal>(); }));
  services::RegistraOperacao<TPortal>(kServico, "Hello", Op([](TPortal& p, Chamada&) { p.Hello(); }));
  services::RegistraOperacao<TPortal>(kServico, "MontaPaginacao", Op([](TPortal& p, Chamada& c) {
    // Arguments are looked up by name, so these strings must match the parameter names the front
    // end sends.
    c.Resultado(services::wire::Utf8ParaUtf16(
        p.MontaPaginacao(c.Arg<std::string>("sTmpObras"), c.Arg<std::string>("sTmpArtigos"))));
  }));
  services::RegistraOperacao<TPortal>(kServico, "BuscaXMLPagina", Op([](TPortal& p, Chamada& c) {
    c.Resultado(services::wire::Utf8ParaUtf16(p.BuscaXMLPagina(c.Arg<std::string>("sCodigos"))));
  }));
}

}  // namespace kalmoro::search
