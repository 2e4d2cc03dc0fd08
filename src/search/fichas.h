#pragma once
// The record documents of the web catalogue's result pages: for a page text
// of a paging document (web_busca_paginas.h), one `Ficha` per record with
// its labelled fields and the action links that apply to it, per record
// type (periodical, monograph, legislation, article, chapter); and the same
// for a page of authorities.
//
// Every record is read afresh from the catalogue tables, with the web
// configuration flags read per record, so a change of configuration shows
// on the next page built. Nothing is kept between calls; safe from any
// thread (each call builds its own document and runs its own queries).
//
// A page text whose bracketed number or an entry code is not an integer
// ends the call with ErroConversao; a record that no longer exists or an
// entry of unknown type yields no `Ficha` but still takes its ordinal.
#include <string>

namespace kalmoro::search {

// The record document (root `Pagina`) of a page of the catalogue search.
// With `bPortal` legislation entries are skipped without taking an ordinal.
std::string MontaFichas(int tamanhoPagina, const std::string& sPagina, bool bPortal);

// The record document of a page of authority codes.
std::string MontaFichasAutoridade(int tamanhoPagina, const std::string& sPagina);

// The floor of the building where a work is shelved, for the installation
// that asks for it (Inst_LinhaAndar); "" for a work that does not exist.
std::string RetornaAndarMelvora(int obra);

}  // namespace kalmoro::search
