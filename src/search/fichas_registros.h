#pragma once
// The record builders of the catalogue pages, one per record type: each runs
// one query for the record (the code enters as an integer) and, when it
// finds the record, appends its `Ficha` (attributes `Tipo` and `Registro`),
// the fields of its type and the links. A missing record adds nothing.
// `cfg` is the web configuration, read once for the page.
#include <pugixml.hpp>

#include "search/fichas_apoio.h"

namespace kalmoro::search {

void FichaPeriodico(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg);
void FichaMonografia(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg);
void FichaLegislacao(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg);
void FichaArtigo(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg);
void FichaCapitulo(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg);

}  // namespace kalmoro::search
