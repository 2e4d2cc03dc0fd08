// The texts of the web search that need no database: cutting codes into
// pages, finding a page's codes in a paging document, reading page texts
// and the readable text of the search terms for the access log.
#include <gtest/gtest.h>

#include "search/busca_erros.h"
#include "search/fichas_pagina.h"
#include "search/web_busca_acesso.h"
#include "search/web_busca_paginas.h"

#include <pugixml.hpp>

#include "data/xml.h"

namespace kalmoro::search {
namespace {

// Builds a paging document the way the code under test is expected to read it: a Paginas root, one
// Pag child per page from CortaPaginas, and NumPaginas set to the page count it returns. The
// attribute is needed because a document whose NumPaginas is 0 yields no codes (see CodesOfAPage).
std::string Documento(const std::vector<std::string>& entradas, int tamanho) {
  pugi::xml_document doc;
  pugi::xml_node raiz = doc.append_child("Paginas");
  const int n = CortaPaginas(raiz, entradas, tamanho);
  raiz.append_attribute("NumPaginas") = n;
  return data::TextoXml(doc);
}

// Each case gives the page texts it expects. A page text is "[n]" followed by that page's entries
// joined by ", ". A size of 0 or a negative size still yields one page with all five entries.
TEST(WebPaginas, CutsEntriesIntoPages) {
  struct Caso {
    int tamanho;
    std::vector<std::string> esperado;
  };
  const std::vector<std::string> entradas = {"1.1", "2.0", "3.3", "4.4", "5.1"};
  // Worked case: size 2 over five entries gives pages of 2, 2 and 1 entries. That is "[1]1.1,
  // 2.0", "[2]3.3, 4.4" and "[3]5.1", and page 4 comes back empty.
  for (const Caso& c : {Caso{2, {"[1]1.1, 2.0", "[2]3.3, 4.4", "[3]5.1"}}, Caso{5, {"[1]1.1, 2.0, 3.3, 4.4, 5.1"}},
                        Caso{0, {"[1]1.1, 2.0, 3.3, 4.4, 5.1"}}, Caso{-3, {"[1]1.1, 2.0, 3.3, 4.4, 5.1"}}}) {
    const std::string doc = Documento(entradas, c.tamanho);
    std::vector<std::string> paginas;
    // Asks for pages 1, 2, 3 and so on, and stops at the first empty answer. A page missing from
    // the middle would hide every page after it.
    for (int n = 1; !CodigosDaPagina(doc, n).empty(); ++n) paginas.push_back(CodigosDaPagina(doc, n));
    EXPECT_EQ(paginas, c.esperado) << c.tamanho;
  }
}

TEST(WebPaginas, CodesOfAPage) {
  // With one entry per page, page 3 is the last one. Page 4 past the end and page 0 before the
  // start both give an empty string rather than an error.
  const std::string doc = Documento({"1.1", "2.1", "3.1"}, 1);
  EXPECT_EQ(CodigosDaPagina(doc, 3), "[3]3.1");
  EXPECT_EQ(CodigosDaPagina(doc, 4), "");
  EXPECT_EQ(CodigosDaPagina(doc, 0), "");
  // Letter case of the element names is ignored; the declaration and pages are required.
  EXPECT_EQ(CodigosDaPagina("  <?xml version=\"1.0\"?><paginas NumPaginas=\"1\"><pag num=\"1\" cod=\"[1]9.0\"/></paginas>", 1),
            "[1]9.0");
  EXPECT_EQ(CodigosDaPagina("<paginas NumPaginas=\"1\"><pag num=\"1\" cod=\"[1]9.0\"/></paginas>", 1), "");
  // A Pag element is present here, but NumPaginas is 0, so nothing is returned.
  EXPECT_EQ(CodigosDaPagina("<?xml version=\"1.0\"?><Paginas NumPaginas=\"0\"><Pag num=\"1\" cod=\"x\"/></Paginas>", 1), "");
  EXPECT_EQ(CodigosDaPagina("<?xml version=\"1.0\"?><Outra NumPaginas=\"1\"><Pag num=\"1\" cod=\"x\"/></Outra>", 1), "");
  // A truncated document gives an empty string rather than an exception.
  EXPECT_EQ(CodigosDaPagina("<?xml version=\"1.0\"?><Paginas NumPaginas=\"1\"><Pag num=\"1\"", 1), "");
  EXPECT_EQ(CodigosDaPagina("", 1), "");
}

// LeTextoPagina splits off the bracketed page number and trims the spaces around each entry.
// TipoEntrada reads the digits after the dot and gives 255 when there is no dot. CodigoEntrada
// keeps the digits before the dot, so "88.3" becomes 88.
TEST(WebPaginas, PageTexts) {
  const TextoPagina p = LeTextoPagina("[2]1523.1,  88.3 ,7");
  EXPECT_EQ(p.numero, 2);
  EXPECT_EQ(p.entradas, (std::vector<std::string>{"1523.1", "88.3", "7"}));
  EXPECT_EQ(TipoEntrada("1523.1"), 1);
  EXPECT_EQ(TipoEntrada("77"), 255);
  EXPECT_EQ(TipoEntrada("10.3"), 3);
  EXPECT_EQ(CodigoEntrada("88.3", 3), 88);
  EXPECT_THROW(LeTextoPagina("sem colchete"), ErroConversao);
  EXPECT_THROW(LeTextoPagina("[]1.1"), ErroConversao);
  EXPECT_THROW(CodigoEntrada("1a.1", 1), ErroConversao);
  // The exact message text of ErroConversao from LeInteiro is checked, not only the exception
  // type.
  try {
    LeInteiro("x1");
    FAIL();
  } catch (const ErroConversao& e) {
    EXPECT_STREQ(e.what(), "'x1' is not a valid integer value");
  }
}

// Traced mapping: field 2 is Título, 3 is Assunto, 1 is Palavra-chave, 4 is Autor, 11 is Resumo, 5
// is Editora and 6 is Série. Operator 0 is E and 1 is OU. Texts from the first and second arrays
// at one position are joined by "; ". They are trimmed, and a position with field 0 ("c") is left
// out.
TEST(WebPaginas, SearchTermsText) {
  using A5 = std::array<std::string, 5>;
  using I5 = std::array<int, 5>;
  using I4 = std::array<int, 4>;
  EXPECT_EQ(TextoTermos(A5{"sistemas", "informática"}, A5{"gestão de bibliotecas"}, I4{0, 0}, I5{2, 3}, 0),
            "Título: sistemas; gestão de bibliotecas E Assunto: informática");
  // Advanced search: position i takes operator i-1 (2, E NÃO, joins two unused positions).
  EXPECT_EQ(TextoTermos(A5{" a ", "", "c"}, A5{"", " frase ", ""}, I4{0, 2, 1}, I5{1, 4, 0, 11}, 1),
            "Palavra-chave: a E Autor: frase OU Resumo: ");
  // Simple search: operator 0 joins every pair.
  EXPECT_EQ(TextoTermos(A5{"x", "y"}, A5{}, I4{1, 2}, I5{5, 6}, 0), "Editora: x OU Série: y");
  // With every array empty, no field is named and the text is empty.
  EXPECT_EQ(TextoTermos(A5{}, A5{}, I4{}, I5{}, 0), "");
}

// If ORDER BY were missing, find would return npos, the largest value, and EXPECT_LT would fail.
// So the first check proves both that ORDER BY is present and that it comes before the cap.
TEST(WebPaginas, ListingSqlSortsBeforeCapping) {
  const std::string sql = SqlListagem(1000, " titulo ", true, "TmpDic_260101_AAAAAAAAAAAA", "", 0);
  EXPECT_LT(sql.find("ORDER BY"), sql.find("LIMIT 1000"));
  // " titulo " is matched after trimming and regardless of letter case, and the descending flag
  // puts desc on the title. Ano_Inicio asc also appears in the ordering.
  EXPECT_NE(sql.find("o.Titulo desc"), std::string::npos) << sql;
  EXPECT_NE(sql.find("Ano_Inicio asc"), std::string::npos);
  // With the short table names "T" and "A", a fixed query over code -1 comes back instead of a
  // listing.
  EXPECT_EQ(SqlListagem(1000, "EDITORA", false, "T", "A", 3), "select codigo, tipo from Obras where codigo in (-1)");
}

}  // namespace
}  // namespace kalmoro::search
