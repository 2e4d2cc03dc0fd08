#pragma once
// The paging document of the web searches: every result code (at most the
// row cap) in the order the user chose, cut into pages:
//
//   <Paginas NumPaginas="2" Registros="3">
//     <Pag num="1" cod="[1]1523.1, 88.3"/>
//     <Pag num="2" cod="[2]17.0"/>
//   </Paginas>
//
// An entry is code "." record type (catalogue) or the bare code
// (authorities). The front end keeps the document and sends back the `cod`
// of the page it wants (fichas.h). Stateless; thread-safe.
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace kalmoro::search {

// Appends one `Pag` per page of `tamanhoPagina` entries (all on one page
// when it is 0 or less) to `raiz`; answers the number of pages.
int CortaPaginas(pugi::xml_node raiz, const std::vector<std::string>& entradas, int tamanhoPagina);

// The listing SQL of MontaPaginas: the works of table `obras` (and, when
// qtdeArtigos > 0, the articles of `artigos`) in the order TITULO, AUTOR,
// ASSUNTO or DATA (letter case and blanks ignored), ascending or
// descending, sorted first and then capped to `limite` rows. Any other
// ordering lists nothing.
std::string SqlListagem(int limite, const std::string& ordenacao, bool descendente, const std::string& obras,
                        const std::string& artigos, int qtdeArtigos);

// The paging document of a catalogue search.
std::string MontaPaginas(int limite, int tamanhoPagina, const std::string& ordenacao, bool descendente,
                         const std::string& obras, const std::string& artigos, int qtdeArtigos);

// The paging document of an authority search, ordered by the display form
// of the heading.
std::string MontaPaginasAutoridade(const std::string& tabela, int tamanhoPagina);

// The `cod` of page `n` of a paging document; "" when the text is not one,
// has no pages, or lacks that page.
std::string CodigosDaPagina(const std::string& documento, int n);

}  // namespace kalmoro::search
