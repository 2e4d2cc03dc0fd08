#pragma once
// The record builders of the catalogue pages, one per record type: each runs
// one query for the record (the code enters as an integer) and, when it
// finds the record, appends its `Ficha` (attributes `Tipo` and `Registro`),
// the fields of its type and the links. A missing record adds nothing.
#include <pugixml.hpp>

namespace kalmoro::search {

void FichaPeriodico(pugi::xml_node raiz, int codigo, int registro);
void FichaMonografia(pugi::xml_node raiz, int codigo, int registro);
void FichaLegislacao(pugi::xml_node raiz, int codigo, int registro);
void FichaArtigo(pugi::xml_node raiz, int codigo, int registro);
void FichaCapitulo(pugi::xml_node raiz, int codigo, int registro);

}  // namespace kalmoro::search
