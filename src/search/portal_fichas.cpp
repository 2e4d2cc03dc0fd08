/*
 * Builds the portal record document of one page. MontaFichasPortal runs PercorrePagina with
 * legislation skipped and dispatches each typed entry to one of four builders. Each builder runs a
 * single query by integer code and returns without adding anything when no row comes back.
 * Otherwise it reads only the first row: NovaFicha appends the Ficha with its CODIGO, and Valor
 * then adds fields in a fixed order. The call number always uses OrdemChamada::Padrao.
 */
#include "search/portal_fichas.h"

#include "data/database.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "search/busca_texto.h"
#include "search/fichas_apoio.h"
#include "search/fichas_pagina.h"
#include "search/web_busca.h"

namespace kalmoro::search {
namespace {

void Valor(pugi::xml_node ficha, const char* nome, const std::string& valor) {
  // Blankness is tested on the trimmed value, but the value stored is the untrimmed one.
  if (!Aparado(valor).empty()) AdicionaCampo(ficha, nome, {{"Valor", valor}});
}

pugi::xml_node NovaFicha(pugi::xml_node raiz, int tipo, int registro, const data::TQueryAux& q) {
  pugi::xml_node ficha =
      AdicionaCampo(raiz, "Ficha", {{"Tipo", std::to_string(tipo)}, {"Registro", std::to_string(registro)}});
  // CODIGO bypasses Valor, so it is added even when blank.
  AdicionaCampo(ficha, "CODIGO", {{"Valor", q.AsString("CODIGO")}});
  return ficha;
}

// Title, subtitle and edition, without the physical medium.
std::string TituloCompleto(const data::TQueryAux& q) {
  // Each part is joined first and then the whole is trimmed, so a blank title still leaves no
  // leading space before the subtitle or edition text.
  return Aparado(Aparada(q, "TITULO") + ComplementoEdicao(q.AsString("SUBTITULO"), q.AsString("EDICAO")));
}

void Periodico(pugi::xml_node raiz, const std::string& cod, int registro) {
  data::TQueryAux q;
  // The code reaches the SQL text as digits from std::to_string. The left joins keep works that
  // have no periodicity or no medium.
  q.OpenQuery("select o.Codigo as CODIGO, o.TITULO, o.SUBTITULO, o.EDICAO, o.ANO_INICIO, o.ANO_TERMINO, "
              "o.CLASSIFICACAO, o.PHA, o.CLASSIF_COMP, o.CLASSIF_OUTRAS, p.Descricao as PERIODICIDADE, "
              "m.Descricao as MIDIA from Obras o left join Periodic p on p.Codigo = o.Periodicidade "
              "left join Midias m on m.Codigo = o.Midia where o.Codigo = " + cod);
  if (q.Eof()) return;
  pugi::xml_node f = NovaFicha(raiz, kPeriodico, registro, q);
  Valor(f, "MIDIA", q.AsString("MIDIA"));
  Valor(f, "CHAMADA", NumeroChamada(q, OrdemChamada::Padrao));
  Valor(f, "TITULO", TituloCompleto(q));
  std::string ano = Aparada(q, "ANO_INICIO");
  // The year becomes "1990 - 2005" when both are set, "2005" when only the end is set, and "1990"
  // when only the start is.
  if (Presente(q, "ANO_TERMINO")) ano = ano.empty() ? Aparada(q, "ANO_TERMINO") : ano + " - " + Aparada(q, "ANO_TERMINO");
  Valor(f, "ANO", ano);
  Valor(f, "PERIODICIDADE", q.AsString("PERIODICIDADE"));
}

void Monografia(pugi::xml_node raiz, const std::string& cod, int registro) {
  data::TQueryAux q;
  // The subject join keeps the row with the lowest Sequencial, or the null row a work without
  // subjects gets from the left join. This gives at most one subject per work.
  q.OpenQuery("select o.CODIGO, o.TITULO, o.SUBTITULO, o.EDICAO, o.ANO_INICIO, o.CLASSIFICACAO, o.PHA, "
              "o.CLASSIF_COMP, o.CLASSIF_OUTRAS, m.Descricao as MIDIA, " + FcAutDesc("a.Codigo") +
              " as ENT_PRINC, " + FcAutDesc("au.Codigo") +
              " as ASSUNTO from Obras o left join Midias m on m.Codigo = o.Midia "
              "left join Autoridades a on a.Codigo = o.Ent_Princ left join Assobra ass on ass.Obra = o.Codigo "
              "left join Autoridades au on au.Codigo = ass.Autoridade where o.Codigo = " + cod +
              " and (ass.Sequencial = (select min(Sequencial) from Assobra where Obra = " + cod +
              ") or ass.Sequencial is null)");
  if (q.Eof()) return;
  pugi::xml_node f = NovaFicha(raiz, kMonografia, registro, q);
  Valor(f, "MIDIA", q.AsString("MIDIA"));
  Valor(f, "CHAMADA", NumeroChamada(q, OrdemChamada::Padrao));
  Valor(f, "ENT_PRINC", q.AsString("ENT_PRINC"));
  Valor(f, "TITULO", TituloCompleto(q));
  Valor(f, "ANO_INICIO", q.AsString("ANO_INICIO"));
  Valor(f, "ASSUNTO", q.AsString("ASSUNTO"));
}

void Artigo(pugi::xml_node raiz, const std::string& cod, int registro) {
  data::TQueryAux q;
  // Year, volume and number come from the items of the issue (the first one).
  q.OpenQuery("select a.CODIGO, a.TITULO, " + FcAutDesc("aut.Codigo") +
              " as AUTOR, o.TITULO as TIT_PER, o.SUBTITULO as SUBTIT_PER, e.ANO, e.NUMERO, e.VOLUME, "
              "o.CLASSIFICACAO, o.PHA, o.CLASSIF_COMP, o.CLASSIF_OUTRAS, a.LOCAL from Artigos a "
              "left join AutArt aa on aa.Artigo = a.Codigo left join Autoridades aut on aut.Codigo = aa.Autoridade "
              "join Numeros n on a.Numero = n.Codigo join Obras o on o.Codigo = n.Obra "
              "join Exemplar e on e.CodNum = n.Codigo and o.Codigo = e.Obra where a.Codigo = " + cod +
              " and (aa.Sequencial = (select min(Sequencial) from AutArt where Artigo = " + cod +
              ") or aa.Sequencial is null) order by e.CodEx");
  // Inner joins on Numeros, Obras and Exemplar mean that an article whose issue has no item
  // returns no row, and so gets no Ficha. Only the first author is kept, by the same
  // min(Sequencial) rule.
  if (q.Eof()) return;
  pugi::xml_node f = NovaFicha(raiz, kArtigo, registro, q);
  // This fixed MIDIA bypasses Valor and is always present.
  AdicionaCampo(f, "MIDIA", {{"Valor", "Artigo de Periódico"}});
  Valor(f, "AUTOR", q.AsString("AUTOR"));
  Valor(f, "TITULO", q.AsString("TITULO"));
  std::string periodico = Aparada(q, "TIT_PER");
  if (Presente(q, "SUBTIT_PER")) periodico += ": " + Aparada(q, "SUBTIT_PER");
  std::string fasciculo;
  if (Presente(q, "ANO")) fasciculo = " / ano: " + Aparada(q, "ANO");
  // The first part present starts with " / " and later parts with ", ". For example, title
  // "Revista", subtitle "Ciência", year 2001 and number 4 give "Revista: Ciência / ano: 2001, num:
  // 4". With volume only, the part starts " / vol: ".
  if (Presente(q, "VOLUME")) fasciculo += (Aparado(fasciculo).empty() ? " / vol: " : ", vol: ") + Aparada(q, "VOLUME");
  if (Presente(q, "NUMERO")) fasciculo += (Aparado(fasciculo).empty() ? " / num: " : ", num: ") + Aparada(q, "NUMERO");
  // The final trim removes the leading space left when the periodical has no title.
  Valor(f, "TIT_PER", Aparado(periodico + fasciculo));
  Valor(f, "CHAMADA", NumeroChamada(q, OrdemChamada::Padrao));
  Valor(f, "PAGINAS", q.AsString("LOCAL"));
}

void Capitulo(pugi::xml_node raiz, const std::string& cod, int registro) {
  data::TQueryAux q;
  // The join to Obras needs both o.Codigo = n.Obra and o.CodNum = n.Codigo, so any other pairing
  // returns no row.
  q.OpenQuery("select a.CODIGO, a.TITULO, o.TITULO as TIT_OBRA, o.SUBTITULO, o.Edicao, o.CLASSIFICACAO, o.PHA, "
              "o.CLASSIF_COMP, o.CLASSIF_OUTRAS, a.LOCAL, " + FcAutDesc("aut.Codigo") +
              " as AUTOR from Artigos a left join AutArt aa on aa.Artigo = a.Codigo "
              "left join Autoridades aut on aut.Codigo = aa.Autoridade "
              "join Numeros n on a.Numero = n.Codigo join Obras o on o.Codigo = n.Obra and o.CodNum = n.Codigo "
              "where a.Codigo = " + cod + " and (aa.Sequencial = (select min(Sequencial) from AutArt where Artigo = " +
              cod + ") or aa.Sequencial is null)");
  if (q.Eof()) return;
  pugi::xml_node f = NovaFicha(raiz, kCapitulo, registro, q);
  AdicionaCampo(f, "MIDIA", {{"Valor", "Capítulo"}});
  Valor(f, "AUTOR", q.AsString("AUTOR"));
  Valor(f, "TITULO", q.AsString("TITULO"));
  // Built like TituloCompleto, but from the aliased TIT_OBRA and the Edicao column.
  Valor(f, "TIT_OBRA", Aparado(Aparada(q, "TIT_OBRA") + ComplementoEdicao(q.AsString("SUBTITULO"), q.AsString("Edicao"))));
  Valor(f, "CHAMADA", NumeroChamada(q, OrdemChamada::Padrao));
  Valor(f, "PAGINAS", q.AsString("LOCAL"));
}

}  // namespace

std::string MontaFichasPortal(const std::string& sCodigos) {
  // The true argument makes PercorrePagina skip legislation, and it never calls the builder for
  // unknown types. So the lambda only ever sees 0, 1, 3 or 4, and the default branch just keeps
  // the switch total.
  return PercorrePagina(kTamanhoPaginaPortal, sCodigos, true,
                        [](pugi::xml_node raiz, int tipo, int codigo, int registro) {
                          // The integer is turned back into digits so the builders can put it into
                          // their SQL text.
                          const std::string cod = std::to_string(codigo);
                          switch (tipo) {
                            case kPeriodico: Periodico(raiz, cod, registro); break;
                            case kMonografia: Monografia(raiz, cod, registro); break;
                            case kArtigo: Artigo(raiz, cod, registro); break;
                            case kCapitulo: Capitulo(raiz, cod, registro); break;
                            default: break;
                          }
                        });
}

}  // namespace kalmoro::search
