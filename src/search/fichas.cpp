/*
 * Builds the XML record document of one result page. MontaFichas reads the web configuration once
 * and hands PercorrePagina a callback that sends each entry to the builder for its record type.
 * MontaFichasAutoridade walks the page's authority codes itself and queries each one in turn. For
 * each authority found it appends a Ficha holding the code and the full heading.
 */
#include "search/fichas.h"

#include "data/database.h"
#include "data/query_aux.h"
#include "data/xml.h"
#include "search/fichas_apoio.h"
#include "search/fichas_pagina.h"
#include "search/fichas_registros.h"

namespace kalmoro::search {

std::string MontaFichas(int tamanhoPagina, const std::string& sPagina, bool bPortal) {
  const ConfigFicha cfg = LeConfigFicha();
  // The callback captures cfg by reference, which holds because PercorrePagina returns before cfg
  // goes out of scope; an entry of any other type appends nothing.
  auto ficha = [&cfg](pugi::xml_node raiz, int tipo, int codigo, int registro) {
    switch (tipo) {
      case kPeriodico: FichaPeriodico(raiz, codigo, registro, cfg); break;
      case kMonografia: FichaMonografia(raiz, codigo, registro, cfg); break;
      case kLegislacao: FichaLegislacao(raiz, codigo, registro, cfg); break;
      case kArtigo: FichaArtigo(raiz, codigo, registro, cfg); break;
      case kCapitulo: FichaCapitulo(raiz, codigo, registro, cfg); break;
      default: break;
    }
  };
  return PercorrePagina(tamanhoPagina, sPagina, bPortal, ficha);
}

std::string MontaFichasAutoridade(int tamanhoPagina, const std::string& sPagina) {
  const TextoPagina pagina = LeTextoPagina(sPagina);
  pugi::xml_document doc;
  pugi::xml_node raiz = doc.append_child("Pagina");
  // Ordinals carry on across pages: with a page size of 20, on page 3 the first entry gets 41,
  // because registro starts at 40 and is incremented before use.
  int registro = tamanhoPagina * (pagina.numero - 1);
  for (const std::string& entrada : pagina.entradas) {
    ++registro;
    // Only the integer read by LeInteiro, turned back into text, goes into the SQL.
    const std::string cod = std::to_string(LeInteiro(entrada));
    data::TQueryAux q;
    q.OpenQuery("SELECT A.Codigo, A.Tipo, A.Descricao, " + FcAutDesc("A.Codigo") +
                " as DESCRICAO_FULL FROM Autoridades A WHERE A.Codigo = " + cod);
    // An authority code that no longer exists adds no Ficha, but it has already taken its ordinal.
    if (q.Eof()) continue;
    pugi::xml_node ficha = AdicionaCampo(raiz, "Ficha", {{"Registro", std::to_string(registro)}});
    AdicionaCampo(ficha, "CODIGO", {{"Valor", q.AsString("Codigo")}});
    AdicionaCampo(ficha, "TITULO",
                  {{"Tipo", q.AsString("Tipo")}, {"Desc_Princ", q.AsString("Descricao")},
                   {"Valor", q.AsString("DESCRICAO_FULL")}});
  }
  return data::TextoXml(doc);
}

}  // namespace kalmoro::search
