#pragma once
// TPortal: the `Portal` service of the simpler portal front end. It pages
// through the two result tables a `Busca` search left (sorted by title, at
// most 1000 rows, pages of 10) and builds the record document of a page
// with plain values and no labels or links. The caller drops the tables
// (Busca.ApagaTabelaTMP); this service only reads them.
//
// Hello is the front end's health check: a database failure there empties
// the connection pool so that later calls open fresh connections.
//
// One instance per call (per-call factory); it keeps nothing, so calls run
// concurrently without locks.
#include <string>

#include "services/fabrica.h"

namespace kalmoro::search {

class TPortal : public services::InstanciaServico {
 public:
  // Never raises: a failing statement is logged under "Pool de Conexões"
  // and the idle connections of the pool are closed.
  void Hello();
  // <Paginas><Pag num=".." cod="[1]12.1, 40.3, ..."/>...; the root alone
  // when a name is not a result table name or the tables hold no row.
  std::string MontaPaginacao(const std::string& sTmpObras, const std::string& sTmpArtigos);
  // The portal record document of a page text (legislation entries are
  // skipped without taking an ordinal).
  std::string BuscaXMLPagina(const std::string& sCodigos);
};

// Registers the factory and the three operations on ServLib.
void RegistraPortal();

}  // namespace kalmoro::search
