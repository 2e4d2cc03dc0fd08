// The catalogue-page records of works: periodicals, monographs and legislation.
#include <string>

#include "data/database.h"
#include "data/installation.h"
#include "data/query_aux.h"
#include "search/busca_texto.h"
#include "search/fichas.h"
#include "search/fichas_apoio.h"
#include "search/fichas_pagina.h"
#include "search/fichas_registros.h"

namespace kalmoro::search {
namespace {

// Every work record starts as a Ficha with Tipo, then Registro.
pugi::xml_node NovaFicha(pugi::xml_node raiz, int tipo, int registro) {
  return AdicionaCampo(raiz, "Ficha", {{"Tipo", std::to_string(tipo)}, {"Registro", std::to_string(registro)}});
}

// "[" + physical medium + "]", then subtitle and edition.
std::string ComplementoTitulo(const data::TQueryAux& q) {
  std::string c;
  // The physical medium comes first, in brackets. For example, medium "Mapa", subtitle "Brasil"
  // and edition "2" give "[Mapa]: Brasil / 2 ed.".
  if (Presente(q, "DESC_MEIO_FISICO")) c = "[" + Aparada(q, "DESC_MEIO_FISICO") + "]";
  return c + ComplementoEdicao(q.AsString("SUBTITULO"), q.AsString("EDICAO"));
}

// CODIGO, MIDIA, CHAMADA and ANDAR, which periodicals and monographs share.
void CamposIniciais(pugi::xml_node ficha, const data::TQueryAux& q, const ConfigFicha& cfg, int codigo) {
  AdicionaCampo(ficha, "CODIGO", {{"Valor", q.AsString("CODIGO")}});
  // The medium code goes out as read, and MIDIA is added only when the medium has a description.
  if (Presente(q, "DESC_MIDIA")) {
    AdicionaCampo(ficha, "MIDIA",
                  {{"Descricao", "Material"}, {"Codigo", q.AsString("MIDIA")}, {"Valor", q.AsString("DESC_MIDIA")}});
  }
  // The call number is added only when exibeChamada is set and the assembled text is not empty.
  if (cfg.exibeChamada) {
    const std::string chamada = NumeroChamada(q, OrdemChamadaObra());
    if (!chamada.empty()) AdicionaCampo(ficha, "CHAMADA", {{"Descricao", "Nº de Chamada"}, {"Valor", chamada}});
  }
  // The floor is looked up only under LinhaAndar. RetornaAndarMelvora runs its own queries for
  // every record, and an empty answer adds no element.
  if (data::Inst().LinhaAndar) {
    const std::string andar = Aparado(RetornaAndarMelvora(codigo));
    if (!andar.empty()) AdicionaCampo(ficha, "ANDAR", {{"Descricao", "Andar"}, {"Valor", andar}});
  }
}

void CampoTitulo(pugi::xml_node ficha, const data::TQueryAux& q) {
  const std::string titulo = Aparada(q, "TITULO");
  const std::string complemento = Aparado(ComplementoTitulo(q));
  // The TITULO element is left out only when both the title and the complement are empty.
  if (Aparado(titulo + complemento).empty()) return;
  AdicionaCampo(ficha, "TITULO", {{"Descricao", "Título"}, {"Titulo", titulo}, {"Complemento", complemento}});
}

std::string TextoAno(const data::TQueryAux& q) {
  std::string ano = Aparada(q, "ANO_INICIO");
  // For example, start 1990 with end 1995 gives "1990 - 1995", only an end of 1995 gives "1995",
  // and only a start gives that start year.
  if (Presente(q, "ANO_TERMINO")) ano = ano.empty() ? Aparada(q, "ANO_TERMINO") : ano + " - " + Aparada(q, "ANO_TERMINO");
  return ano;
}

// The first subject of a monograph: its first thesaurus term when the work
// is indexed by the thesaurus, else its first subject link.
bool PrimeiroAssunto(data::TQueryAux& q, const std::string& cod, bool thesaurus) {
  // Both branches leave q positioned on its first row, which the caller reads. Only the thesaurus
  // branch limits the result to one row.
  if (thesaurus) {
    // Sorted first, then the first row taken.
    q.OpenQuery("Select a.descricao as descricao, t.autoridade as Codigo, a.Tipo, " + FcAutDesc("a.Codigo") +
                " as DESCRICAO_FULL from th_obra t, autoridades a where t.obra = " + cod +
                " AND t.autoridade = a.codigo order by t.sequencial, a.codigo LIMIT 1");
  } else {
    q.OpenQuery("SELECT AU.Codigo, AU.Descricao, AU.Tipo, " + FcAutDesc("AU.Codigo") +
                " as DESCRICAO_FULL FROM Autoridades AU, AssObra AO WHERE AU.Codigo = AO.autoridade AND AO.Obra = " +
                cod + " ORDER BY AO.sequencial");
  }
  return !q.Eof();
}

}  // namespace

// The left joins keep the work even when its periodicity, medium or physical medium row is
// missing; those fields are then simply skipped.
void FichaPeriodico(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg) {
  const std::string cod = std::to_string(codigo);
  data::TQueryAux q;
  q.OpenQuery(
      "select o.Codigo as CODIGO, o.TITULO, o.SUBTITULO, o.EDICAO, o.ANO_INICIO, o.ANO_TERMINO, o.CLASSIFICACAO, "
      "o.PHA, o.CLASSIF_COMP, o.CLASSIF_OUTRAS, o.MIDIA, o.MEIO_FISICO, p.Descricao as PERIODICIDADE, "
      "m.Descricao as DESC_MIDIA, f.Descricao as DESC_MEIO_FISICO from Obras o "
      "left join Periodic p on p.Codigo = o.Periodicidade left join Midias m on m.Codigo = o.Midia "
      "left join Meio_Fisico f on f.Codigo = o.Meio_Fisico where o.Codigo = " + cod);
  if (q.Eof()) return;
  pugi::xml_node ficha = NovaFicha(raiz, kPeriodico, registro);
  CamposIniciais(ficha, q, cfg, codigo);
  CampoTitulo(ficha, q);
  const std::string ano = TextoAno(q);
  // The year is shown only with exibeAno and when at least one year is present.
  if (cfg.exibeAno && !ano.empty()) AdicionaCampo(ficha, "ANO", {{"Descricao", "Ano Inicial e Final"}, {"Valor", ano}});
  if (Presente(q, "PERIODICIDADE")) {
    AdicionaCampo(ficha, "PERIODICIDADE", {{"Descricao", "Periodicidade"}, {"Valor", q.AsString("PERIODICIDADE")}});
  }
  LinksFicha(ficha, codigo, kPeriodico, cfg);
}

void FichaMonografia(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg) {
  const std::string cod = std::to_string(codigo);
  data::TQueryAux q;
  q.OpenQuery(
      "select o.CODIGO, o.TITULO, o.SUBTITULO, o.EDICAO, o.ANO_INICIO, o.DATA_CADASTRO, o.CLASSIFICACAO, o.PHA, "
      "o.CLASSIF_COMP, o.CLASSIF_OUTRAS, o.Thesaurus, o.MIDIA, o.MEIO_FISICO, m.Descricao as DESC_MIDIA, "
      "f.Descricao as DESC_MEIO_FISICO, o.Ent_Princ, a.Tipo as TIPO_ENT_PRINC, a.Descricao as DESC_ENT_PRINC, " +
      FcAutDesc("a.Codigo") +
      " as DESC_ENT_PRINC_FULL from Obras o left join Midias m on m.Codigo = o.Midia "
      "left join Meio_Fisico f on f.Codigo = o.Meio_Fisico left join Autoridades a on a.Codigo = o.Ent_Princ "
      "where o.Codigo = " + cod);
  if (q.Eof()) return;
  // The same Link_Autoridades text is used for the main entry and the subject.
  const std::string link = std::to_string(cfg.habCatAutoridades);
  pugi::xml_node ficha = NovaFicha(raiz, kMonografia, registro);
  CamposIniciais(ficha, q, cfg, codigo);
  if (Presente(q, "DESC_ENT_PRINC_FULL")) {
    AdicionaCampo(ficha, "ENT_PRINC",
                  {{"Descricao", "Ent. Princ."},
                   {"Codigo", q.AsString("ENT_PRINC")},
                   {"Tipo", q.AsString("TIPO_ENT_PRINC")},
                   {"Desc_Princ", q.AsString("DESC_ENT_PRINC")},
                   {"Valor", q.AsString("DESC_ENT_PRINC_FULL")},
                   {"Link_Autoridades", link}});
  }
  CampoTitulo(ficha, q);
  if (cfg.exibeAno && Presente(q, "ANO_INICIO")) {
    AdicionaCampo(ficha, "ANO", {{"Descricao", "Ano"}, {"Valor", q.AsString("ANO_INICIO")}});
  }
  // The date is formatted first; DATA is added only with exibeDataCad and a date after day 0.
  const std::string data = DataCurta(q, "DATA_CADASTRO");
  if (cfg.exibeDataCad && !data.empty()) {
    AdicionaCampo(ficha, "DATA",
                  {{"Descricao", data::Inst().DataPublicacao ? "Data de Publicação" : "Data de Cadastro"},
                   {"Valor", data}});
  }
  // A second query object is used, so the work's row in q stays open while the subject is looked
  // up.
  data::TQueryAux s;
  // The trimmed Thesaurus column must equal "1" exactly for the thesaurus branch to be used.
  if (PrimeiroAssunto(s, cod, Aparada(q, "Thesaurus") == "1")) {
    AdicionaCampo(ficha, "ASSUNTO",
                  {{"Descricao", "Assunto"},
                   {"Codigo", s.AsString("Codigo")},
                   {"Desc_Princ", s.AsString("Descricao")},
                   {"Valor", s.AsString("DESCRICAO_FULL")},
                   {"Tipo", s.AsString("Tipo")},
                   {"Link_Autoridades", link}});
  }
  LinksFicha(ficha, codigo, kMonografia, cfg);
}

void FichaLegislacao(pugi::xml_node raiz, int codigo, int registro, const ConfigFicha& cfg) {
  const std::string cod = std::to_string(codigo);
  data::TQueryAux q;
  q.OpenQuery("select o.CODIGO, o.TITULO, o.DATA_ASSINATURA, o.ABSTRACT, o.Ent_Princ, o.CLASSIFICACAO, "
              "a.Tipo as TIPO_ORGAO, a.Descricao as DESC_ORGAO, " +
              FcAutDesc("a.Codigo") +
              " as DESC_ORGAO_FULL from Obras o left join Midias m on m.Codigo = o.Midia "
              "left join Autoridades a on a.Codigo = o.Ent_Princ where o.Codigo = " + cod);
  if (q.Eof()) return;
  pugi::xml_node ficha = NovaFicha(raiz, kLegislacao, registro);
  // Legislation puts MIDIA before CODIGO, with a fixed label. It shows no call number and no
  // floor.
  AdicionaCampo(ficha, "MIDIA", {{"Descricao", "Material"}, {"Valor", "Legislação"}});
  AdicionaCampo(ficha, "CODIGO", {{"Valor", q.AsString("CODIGO")}});
  // NORMA is always added, even when the title is empty.
  AdicionaCampo(ficha, "NORMA", {{"Descricao", "Norma"}, {"Valor", Aparada(q, "TITULO")}});
  // A null test decides this field, so a non-null date at or before day 0 still adds
  // DATA_ASSINATURA, with an empty Valor.
  if (!q.IsNull("DATA_ASSINATURA")) {
    AdicionaCampo(ficha, "DATA_ASSINATURA",
                  {{"Descricao", "Data de assinatura"}, {"Valor", DataCurta(q, "DATA_ASSINATURA")}});
  }
  if (Presente(q, "CLASSIFICACAO")) {
    // The CLASSIFICACAO column is shown under the label of publication date.
    AdicionaCampo(ficha, "DATA_PUBLICACAO", {{"Descricao", "Data de publicação"}, {"Valor", Aparada(q, "CLASSIFICACAO")}});
  }
  if (Presente(q, "ABSTRACT")) {
    std::string ementa = Aparada(q, "ABSTRACT");
    // An abstract over 71 characters is cut to 68 characters plus "...", 71 in all. A
    // 100-character abstract thus shows its first 68 characters, while one of exactly 71 stays
    // whole.
    if (NumeroCaracteres(ementa) > 71) ementa = PrimeirosCaracteres(ementa, 68) + "...";
    AdicionaCampo(ficha, "EMENTA", {{"Descricao", "Ementa"}, {"Valor", ementa}});
  }
  if (Presente(q, "DESC_ORGAO_FULL")) {
    AdicionaCampo(ficha, "ORGAO_ORIGEM",
                  {{"Descricao", "Orgão de Origem"},
                   {"Codigo", q.AsString("CODIGO")},
                   {"Desc_Princ", q.AsString("DESC_ORGAO")},
                   {"Valor", q.AsString("DESC_ORGAO_FULL")},
                   {"Tipo", q.AsString("TIPO_ORGAO")},
                   {"Link_Autoridades", std::to_string(cfg.habCatAutoridades)}});
  }
  // The action links are appended last, so they follow every field of the record.
  LinksFicha(ficha, codigo, kLegislacao, cfg);
}

}  // namespace kalmoro::search
