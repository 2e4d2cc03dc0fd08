/*
 * Builds the paging documents of the web searches and reads pages back out of them. MontaPaginas
 * runs the listing SQL from SqlListagem over the result tables and collects each row as code "."
 * type. DocumentoPaginas then cuts that list into Pag nodes through CortaPaginas.
 * MontaPaginasAutoridade does the same with bare codes ordered by the heading's display form.
 * FormaDe and OrdemObras hold the SQL fragments of each ordering, and CodigosDaPagina finds the
 * cod of one page in a document the front end sends back.
 */
#include "search/web_busca_paginas.h"

#include <cstring>

#include "data/database.h"
#include "data/query_aux.h"
#include "data/texto.h"
#include "data/xml.h"
#include "search/busca_texto.h"
#include "search/fichas_apoio.h"

namespace kalmoro::search {
namespace {

// Nulls sort as the highest value on both engines, and equal keys fall back
// on type and code, so that both engines list the same order.
std::string Direcao(bool descendente) {
  return descendente ? " desc NULLS FIRST" : " asc NULLS LAST";
}

// The SQL fragments of one ordering, filled by FormaDe; obras and artigos select their columns in
// the same order so that UNION ALL can join them.
struct FormaListagem {
  std::string obras;        // works part, selecting Codigo, Titulo, Tipo and the key columns
  std::string obrasSo;      // works-only FROM/WHERE part (after "from")
  std::string artigos;      // articles part
  std::string ordem;        // ORDER BY keys (with directions)
};

// The articles whose codes are in table artigos, joined to their issue and work so that work
// columns such as Tipo, Edicao and Data_Cadastro can be read.
std::string ArtigosDe(const std::string& artigos) {
  return " from Artigos a join Numeros n on n.Codigo = a.Numero join Obras o on o.Codigo = n.Obra "
         "where a.Codigo in (select Codigo from " + artigos + ")";
}

// Fills f and answers true for TITULO, AUTOR, ASSUNTO or DATA; any other key answers false. Only
// the first sort key follows the chosen direction, while the extra title keys stay ascending.
bool FormaDe(const std::string& chave, bool descendente, const std::string& obras, const std::string& artigos,
             FormaListagem& f) {
  const std::string d = Direcao(descendente);
  const std::string asc = Direcao(false);
  const std::string emObras = "o.Codigo in (select Codigo from " + obras + ")";
  if (chave == "TITULO") {
    f.obras = "select o.Codigo as Codigo, o.Titulo as Titulo, o.Tipo as Tipo, o.Edicao as Edicao, "
              "o.Ano_Inicio as Ano_Inicio from Obras o where " + emObras;
    f.obrasSo = "Obras o where " + emObras;
    // Articles carry their work's Tipo plus 3 as their type.
    f.artigos = "select a.Codigo, a.Titulo, (o.Tipo + 3), o.Edicao, o.Ano_Inicio" + ArtigosDe(artigos);
    f.ordem = "Titulo" + d + ", Ano_Inicio" + asc + ", Edicao" + asc;
    return true;
  }
  if (chave == "AUTOR") {
    f.obras = "select o.Codigo as Codigo, o.Titulo as Titulo, o.Tipo as Tipo, au.Descricao as Autor "
              "from Obras o join Autoridades au on o.Ent_Princ = au.Codigo where " + emObras;
    // Unlike f.obras, this form also needs an Aut_Obra row linking the work to its main-entry
    // authority.
    f.obrasSo = "Obras o, Aut_Obra ao, Autoridades au where ao.Obra = o.Codigo and au.Codigo = ao.Autoridade "
                "and au.Codigo = o.Ent_Princ and " + emObras;
    // The first author of the article, through the author links.
    f.artigos = "select a.Codigo, a.Titulo, (o.Tipo + 3), au.Descricao from Artigos a "
                "join Numeros n on n.Codigo = a.Numero join Obras o on o.Codigo = n.Obra "
                "join Aut_Art aa on aa.Artigo = a.Codigo join Autoridades au on au.Codigo = aa.Autoridade "
                "where a.Codigo in (select Codigo from " + artigos + ") "
                "and aa.Sequencial = (select min(Sequencial) from Autart where Artigo = a.Codigo)";
    f.ordem = "Autor" + d;
    return true;
  }
  if (chave == "ASSUNTO") {
    // Only the subject with the lowest Sequencial is taken, so a work appears at most once; a work
    // with no subject drops out of the join.
    const std::string assuntoObra = "Obras o, Assobra ao, Autoridades au where ao.Obra = o.Codigo and "
                                    "au.Codigo = ao.Autoridade and ao.Sequencial = (select min(Sequencial) from "
                                    "Assobra where Obra = o.Codigo) and " + emObras;
    f.obras = "select o.Codigo as Codigo, o.Titulo as Titulo, o.Tipo as Tipo, au.Descricao as Assunto from " +
              assuntoObra;
    f.obrasSo = assuntoObra;
    f.artigos = "select a.Codigo, a.Titulo, (o.Tipo + 3), au.Descricao from Artigos a "
                "join Numeros n on n.Codigo = a.Numero join Obras o on o.Codigo = n.Obra "
                "join Assart aa on aa.Artigo = a.Codigo join Autoridades au on au.Codigo = aa.Autoridade "
                "where a.Codigo in (select Codigo from " + artigos + ") "
                "and aa.Sequencial = (select min(Sequencial) from Assart where Artigo = a.Codigo)";
    f.ordem = "Assunto" + d;
    return true;
  }
  if (chave == "DATA") {
    f.obras = "select o.Codigo as Codigo, o.Titulo as Titulo, o.Tipo as Tipo, o.Data_Cadastro as Data "
              "from Obras o where " + emObras;
    f.obrasSo = "Obras o where " + emObras;
    f.artigos = "select a.Codigo, a.Titulo, (o.Tipo + 3), o.Data_Cadastro" + ArtigosDe(artigos);
    f.ordem = "Data" + d;
    return true;
  }
  return false;
}

// The works-only order names the columns through the alias o.
std::string OrdemObras(const std::string& chave, const std::string& ordem) {
  if (chave == "TITULO") return "o." + ordem;  // "o.Titulo ..., Ano_Inicio, Edicao" resolve on Obras
  // Keeps the ordem text from its first blank on, so "Autor desc NULLS FIRST" becomes
  // "au.Descricao desc NULLS FIRST".
  if (chave == "AUTOR" || chave == "ASSUNTO") return "au.Descricao" + ordem.substr(ordem.find(' '));
  // Only DATA reaches this line, because SqlListagem calls this only after FormaDe accepted the
  // key.
  return "o.Data_Cadastro" + ordem.substr(ordem.find(' '));
}

}  // namespace

// Joins entries with ", " and closes a page once it holds tamanhoPagina of them; the last page, if
// only partly filled, is closed after the loop. For example, with entries a, b, c and size 2 this
// writes "[1]a, b" and "[2]c" and answers 2. An empty list writes no pages.
int CortaPaginas(pugi::xml_node raiz, const std::vector<std::string>& entradas, int tamanhoPagina) {
  int paginas = 0;
  std::string texto;
  size_t naPagina = 0;
  auto fecha = [&] {
    ++paginas;
    pugi::xml_node pag = raiz.append_child("Pag");
    pag.append_attribute("num") = paginas;
    pag.append_attribute("cod") = ("[" + std::to_string(paginas) + "]" + texto).c_str();
    texto.clear();
    naPagina = 0;
  };
  for (const std::string& e : entradas) {
    texto += (naPagina == 0 ? "" : ", ") + e;
    ++naPagina;
    if (tamanhoPagina > 0 && naPagina == static_cast<size_t>(tamanhoPagina)) fecha();
  }
  if (naPagina > 0) fecha();
  return paginas;
}

std::string SqlListagem(int limite, const std::string& ordenacao, bool descendente, const std::string& obras,
                        const std::string& artigos, int qtdeArtigos) {
  // Blanks are trimmed and letters upper-cased, so " titulo" selects TITULO.
  const std::string chave = data::MaiusculasAscii(Aparado(ordenacao));
  FormaListagem f;
  // An unknown ordering answers a query restricted to code -1, giving an empty listing instead of
  // an error.
  if (!FormaDe(chave, descendente, obras, artigos, f)) return "select codigo, tipo from Obras where codigo in (-1)";
  const std::string desempate = ", Tipo, Codigo";
  const std::string cap = " LIMIT " + std::to_string(limite);
  // With no articles, the works-only form is used, and its order is written through the o and au
  // aliases.
  if (qtdeArtigos < 1) {
    return "Select o.Codigo as Codigo, o.Tipo as Tipo from " + f.obrasSo + " ORDER BY " + OrdemObras(chave, f.ordem) +
           ", o.Tipo, o.Codigo" + cap;
  }
  // Type and code break ties between equal keys. LIMIT applies after ORDER BY, so the first limite
  // rows in the chosen order are the ones kept.
  return "select Codigo, Tipo from (" + f.obras + " UNION ALL " + f.artigos + ") Tabela ORDER BY " + f.ordem +
         desempate + cap;
}

// The paging document of a listing already in order.
static std::string DocumentoPaginas(const std::vector<std::string>& entradas, int tamanhoPagina) {
  pugi::xml_document doc;
  pugi::xml_node raiz = doc.append_child("Paginas");
  if (entradas.empty()) {
    // An empty listing gets NumPaginas 0 and no Registros, which CodigosDaPagina treats as a
    // document without pages.
    raiz.append_attribute("NumPaginas") = 0;
  } else {
    const int paginas = CortaPaginas(raiz, entradas, tamanhoPagina);
    // These are prepended after the Pag children exist and in reverse order, so NumPaginas ends up
    // as the first attribute and Registros as the second.
    raiz.prepend_attribute("Registros") = static_cast<int>(entradas.size());
    raiz.prepend_attribute("NumPaginas") = paginas;
  }
  return data::TextoXml(doc);
}

std::string MontaPaginas(int limite, int tamanhoPagina, const std::string& ordenacao, bool descendente,
                         const std::string& obras, const std::string& artigos, int qtdeArtigos) {
  std::vector<std::string> entradas;
  // An empty table name skips the query and yields the empty document.
  if (!obras.empty()) {
    data::TQueryAux q;
    q.OpenQuery(SqlListagem(limite, ordenacao, descendente, obras, artigos, qtdeArtigos));
    for (; !q.Eof(); q.Next()) entradas.push_back(q.AsString(0) + "." + q.AsString(1));
  }
  return DocumentoPaginas(entradas, tamanhoPagina);
}

std::string MontaPaginasAutoridade(const std::string& tabela, int tamanhoPagina) {
  data::TQueryAux q;
  // Code breaks ties between headings with the same display form, so the order is repeatable.
  q.OpenQuery("Select Codigo From " + tabela + " Order By " + FcAutDesc("Codigo") + ", Codigo");
  std::vector<std::string> entradas;
  for (; !q.Eof(); q.Next()) entradas.push_back(q.AsString(0));
  return DocumentoPaginas(entradas, tamanhoPagina);
}

std::string CodigosDaPagina(const std::string& documento, int n) {
  const std::string texto = Aparado(documento);
  // After trimming, text that does not start with an XML declaration is refused before it is
  // parsed.
  if (texto.rfind("<?xml", 0) != 0) return "";
  pugi::xml_document doc;
  if (!doc.load_string(texto.c_str())) return "";
  const pugi::xml_node raiz = doc.document_element();
  // Names are compared upper-cased, so "Paginas" and "PAGINAS" both match; the loop below answers
  // the first Pag whose num equals n.
  if (data::MaiusculasAscii(raiz.name()) != "PAGINAS" || raiz.attribute("NumPaginas").as_int() <= 0) return "";
  for (pugi::xml_node pag : raiz.children()) {
    if (data::MaiusculasAscii(pag.name()) == "PAG" && pag.attribute("num").as_int() == n) return pag.attribute("cod").value();
  }
  return "";
}

}  // namespace kalmoro::search
