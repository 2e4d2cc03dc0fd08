#pragma once
// What the record builders of the result pages share: reading a column as
// present, the call number in the installation's order, the title
// complement of a work, the per-record configuration flags and adding a
// field element with its attributes in order. Stateless; thread-safe.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "data/query_aux.h"

namespace kalmoro::search {

// The column's text, trimmed.
std::string Aparada(const data::TQueryAux& q, const std::string& coluna);
// True when the column, trimmed, is not empty.
bool Presente(const data::TQueryAux& q, const std::string& coluna);

enum class OrdemChamada { Padrao, OutrasPrimeiro, ComplementoPrimeiro };

// The order of the call number of periodicals and monographs
// (Inst_OutrasInfPrimeiro wins over Inst_ComplementoPrimeiro) and of
// articles and chapters (only Inst_OutrasInfPrimeiro counts).
OrdemChamada OrdemChamadaObra();
OrdemChamada OrdemChamadaArtigo();

// CLASSIFICACAO, PHA, CLASSIF_COMP and CLASSIF_OUTRAS in `ordem`, joined by
// one blank each and trimmed at both ends (an empty middle column leaves two
// blanks).
std::string NumeroChamada(const data::TQueryAux& q, OrdemChamada ordem);

// ": " + subtitle (when present), then " / " + edition (when present)
// followed by " ed." when the trimmed edition is a number.
std::string ComplementoEdicao(const std::string& subtitulo, const std::string& edicao);

// The SQL of the full heading of the authority whose code is in `coluna`.
std::string FcAutDesc(const std::string& coluna);

// A date column as "dd/mm/yy"; "" when it is not after day 0.
std::string DataCurta(const data::TQueryAux& q, const std::string& coluna);

// The flags of the web configuration that shape the records of a page.
struct ConfigFicha {
  bool exibeAno = false;
  bool exibeChamada = false;
  bool exibeDataCad = false;
  int habCatAutoridades = 0;  // also written into Link_Autoridades
  int habServicos = 0;
  int resPer = 0;
};
ConfigFicha LeConfigFicha();

// Appends `nome` to `pai` with the attributes in the given order.
pugi::xml_node AdicionaCampo(pugi::xml_node pai, const char* nome,
                             std::initializer_list<std::pair<const char*, std::string>> atributos);

// The action links of a record (Selecionar, Reservar, Aquisição, digital
// media, items) appended to its `Ficha`.
void LinksFicha(pugi::xml_node ficha, int codigo, int tipo, const ConfigFicha& cfg);

}  // namespace kalmoro::search
