// The catalogue-page records of articles of periodicals and chapters of
// monographs (rows of Artigos).
#include <string>

#include "data/database.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "search/busca_texto.h"
#include "search/fichas_apoio.h"
#include "search/fichas_pagina.h"
#include "search/fichas_registros.h"

namespace kalmoro::search {
namespace {

// The select item for the full heading of the joined author, aliased DESC_AUTOR_FULL, which
// CampoAutor tests and reads.
std::string DescAutor() {
  return FcAutDesc("aut.Codigo") + " as DESC_AUTOR_FULL";
}

// Year, volume and number of the issue after the periodical's subtitle.
std::string ComplementoFasciculo(const data::TQueryAux& q) {
  std::string c;
  if (Presente(q, "SUBTIT_PER")) c = ": " + Aparada(q, "SUBTIT_PER");
  // The year follows the subtitle with its own "/ ano: " prefix.
  if (Presente(q, "ANO")) c += "/ ano: " + Aparada(q, "ANO");
  // The separator depends on whether anything came before. With no subtitle and no year, volume 12
  // gives "/ vol: 12". After year 2001 the same volume gives "/ ano: 2001, vol: 12". The number
  // field below follows the same rule.
  if (Presente(q, "VOLUME")) c += (Aparado(c).empty() ? "/ vol: " : ", vol: ") + Aparada(q, "VOLUME");
  if (Presente(q, "NUMERO")) c += (Aparado(c).empty() ? "/ num: " : ", num: ") + Aparada(q, "NUMERO");
  return c;
}

void CampoAutor(pugi::xml_node ficha, const data::TQueryAux& q, const ConfigFicha& cfg) {
  // When the left join found no author, the full heading is empty and no AUTOR element is added.
  if (!Presente(q, "DESC_AUTOR_FULL")) return;
  AdicionaCampo(ficha, "AUTOR",
                {{"Descricao", "Autor"},
                 {"Codigo", q.AsString("CODIGO")},
                 {"Desc_Princ", q.AsString("DESC_AUTOR")},
                 {"Valor", q.AsString("DESC_AUTOR_FULL")},
                 {"Tipo", q.AsString("TIPO_AUTOR")},
                 {"Link_Autoridades", std::to_string(cfg.habCatAutoridades)}});
}

void CamposFinais(pugi::xml_node ficha, const data::TQueryAux& q) {
  // The call number comes from the periodical or work columns (o.*) of the query, in the order
  // used for articles.
  const std::string chamada = NumeroChamada(q, OrdemChamadaArtigo());
  if (!chamada.empty()) AdicionaCampo(ficha, "CHAMADA", {{"Descricao", "Nº de Chamada"}, {"Valor", chamada}});
  // Paging is written as read, untrimmed.
  if (Presente(q, "LOCAL")) AdicionaCampo(ficha, "PAGINAS", {{"Descricao", "Paginação"}, {"Valor", q.AsString("LOCAL")}});
}

}  // namespace

void FichaArtigo(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg) {
  const std::string cod = std::to_string(codigo);
  // The article's lowest author sequence. The join below matches only the author row with that
  // sequence, so the record names the first author.
  const int sequencial = data::CountQuery("Select min(sequencial) from autart where artigo = " + cod);
  data::TQueryAux q;
  // The left joins keep an article that has no author. The inner joins to Numeros and Obras drop
  // the article when its issue or periodical is missing, so it then gets no Ficha.
  q.OpenQuery("select a.CODIGO, a.TITULO, o.TITULO as TIT_PER, o.SUBTITULO as SUBTIT_PER, n.ANO, n.NUMERO, "
              "n.VOLUME, o.CODIGO as COD_PER, o.CLASSIFICACAO, o.PHA, o.CLASSIF_COMP, o.CLASSIF_OUTRAS, a.LOCAL, "
              "aut.Tipo as TIPO_AUTOR, aut.Descricao as DESC_AUTOR, " +
              DescAutor() +
              " from Artigos a left join AutArt aa on aa.Artigo = a.Codigo and aa.Sequencial = " +
              std::to_string(sequencial) +
              " left join Autoridades aut on aut.Codigo = aa.Autoridade "
              "join Numeros n on a.Numero = n.Codigo join Obras o on o.Codigo = n.Obra where a.Codigo = " + cod);
  // When the article is not found, no Ficha is added; the caller has already given this entry its
  // ordinal.
  if (q.Eof()) return;
  pugi::xml_node ficha =
      AdicionaCampo(raiz, "Ficha", {{"Tipo", std::to_string(kArtigo)}, {"Registro", std::to_string(registro)}});
  AdicionaCampo(ficha, "CODIGO", {{"Valor", q.AsString("CODIGO")}});
  AdicionaCampo(ficha, "CODIGO_PER", {{"Valor", q.AsString("COD_PER")}});
  AdicionaCampo(ficha, "MIDIA", {{"Descricao", "Material"}, {"Valor", "Artigo de Periódico"}});
  CampoAutor(ficha, q, cfg);
  if (Presente(q, "TITULO")) AdicionaCampo(ficha, "TITULO", {{"Descricao", "Título do artigo"}, {"Valor", q.AsString("TITULO")}});
  if (Presente(q, "TIT_PER")) {
    AdicionaCampo(ficha, "TIT_PER",
                  {{"Descricao", "Título do periódico"},
                   {"Titulo", Aparada(q, "TIT_PER")},
                   {"Complemento", Aparado(ComplementoFasciculo(q))}});
  }
  CamposFinais(ficha, q);
  LinksFicha(ficha, codigo, kArtigo, cfg);
}

void FichaCapitulo(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg) {
  const std::string cod = std::to_string(codigo);
  data::TQueryAux q;
  // The work must also have n.Codigo as its CodNum, which ties the chapter to the work's own
  // number row.
  q.OpenQuery("select a.CODIGO, a.TITULO, o.CODIGO as COD_OBRA, o.TITULO as TIT_OBRA, o.SUBTITULO, o.Edicao, "
              "o.CLASSIFICACAO, o.PHA, o.CLASSIF_COMP, o.CLASSIF_OUTRAS, a.LOCAL, aut.Tipo as TIPO_AUTOR, "
              "aut.Descricao as DESC_AUTOR, " +
              DescAutor() +
              " from Artigos a left join AutArt aa on aa.Artigo = a.Codigo "
              "left join Autoridades aut on aut.Codigo = aa.Autoridade "
              "join Numeros n on a.Numero = n.Codigo join Obras o on o.Codigo = n.Obra and o.CodNum = n.Codigo "
              "where a.Codigo = " + cod +
              " and (aa.Sequencial = (select min(Sequencial) from AutArt where Artigo = " + cod +
              ") or aa.Sequencial is null)");
  if (q.Eof()) return;
  pugi::xml_node ficha =
      AdicionaCampo(raiz, "Ficha", {{"Tipo", std::to_string(kCapitulo)}, {"Registro", std::to_string(registro)}});
  AdicionaCampo(ficha, "CODIGO", {{"Valor", q.AsString("CODIGO")}});
  AdicionaCampo(ficha, "CODIGO_OBRA", {{"Valor", q.AsString("COD_OBRA")}});
  AdicionaCampo(ficha, "MIDIA", {{"Descricao", "Material"}, {"Valor", "Capítulo"}});
  CampoAutor(ficha, q, cfg);
  if (Presente(q, "TITULO")) {
    AdicionaCampo(ficha, "TITULO", {{"Descricao", "Título do capítulo"}, {"Valor", q.AsString("TITULO")}});
  }
  if (Presente(q, "TIT_OBRA")) {
    AdicionaCampo(ficha, "TIT_OBRA",
                  {{"Descricao", "Título da obra"},
                   {"Titulo", Aparada(q, "TIT_OBRA")},
                   {"Complemento", Aparado(ComplementoEdicao(q.AsString("SUBTITULO"), q.AsString("Edicao")))}});
  }
  CamposFinais(ficha, q);
  LinksFicha(ficha, codigo, kCapitulo, cfg);
}

}  // namespace kalmoro::search
