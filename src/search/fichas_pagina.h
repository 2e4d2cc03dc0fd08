#pragma once
// The page text of a paging document ("[2]1523.1, 88.3": the page number in
// brackets, then entries of record code "." record type, or bare authority
// codes) read into its parts, and the walk that gives every entry of a page
// its ordinal number in the whole result. Stateless and thread-safe.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace kalmoro::search {

// The record types of the web catalogue; kTipoDesconhecido for an entry
// without one.
enum TipoRegistro : int {
  kPeriodico = 0,
  kMonografia = 1,
  kLegislacao = 2,
  kArtigo = 3,
  kCapitulo = 4,
  kTipoDesconhecido = 255,
};

struct TextoPagina {
  int numero = 0;
  std::vector<std::string> entradas;  // blanks around each removed
};

// Throws ErroConversao (busca_erros.h) when the bracketed number is missing
// or is not an integer.
TextoPagina LeTextoPagina(std::string_view texto);

// The first of ".0" to ".4" that occurs in the entry, tried in that order.
int TipoEntrada(std::string_view entrada);

// The entry without the first occurrence of "." + tipo, as an integer
// (the whole entry for kTipoDesconhecido); throws ErroConversao when it is
// not one.
int CodigoEntrada(std::string_view entrada, int tipo);

// An integer text as the clients read it; throws ErroConversao with their
// message otherwise.
int LeInteiro(std::string_view texto);

// Builds a record document (root `Pagina`) for a page: `monta` is called for
// every entry with its type, its ordinal (ordinals start after
// tamanhoPagina * (numero - 1); every entry takes one, except legislation
// when `pulaLegislacao`) and the root. The code is read only for entries of a
// known type, so a record builder gets a valid integer or the call fails.
using MontaRegistro = std::function<void(pugi::xml_node raiz, int tipo, int codigo, int registro)>;
std::string PercorrePagina(int tamanhoPagina, std::string_view texto, bool pulaLegislacao, const MontaRegistro& monta);

}  // namespace kalmoro::search
