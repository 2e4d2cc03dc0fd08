/*
 * Helpers shared by the record builders of the result pages: trimmed column reads, the call number
 * in an order chosen from installation flags, the title complement and short dates. LeConfigFicha
 * reads the flags of CfgBib_Web and CfgBib once per page. The builders and LinksFicha then share
 * that result. AdicionaCampo appends an element with its attributes in the given order.
 */
#include "search/fichas_apoio.h"

#include "data/dialect.h"
#include "data/installation.h"
#include "data/query.h"
#include "data/utils.h"
#include "search/busca_texto.h"

namespace kalmoro::search {

std::string Aparada(const data::TQueryAux& q, const std::string& coluna) {
  return Aparado(q.AsString(coluna));
}

bool Presente(const data::TQueryAux& q, const std::string& coluna) {
  return !Aparada(q, coluna).empty();
}

OrdemChamada OrdemChamadaObra() {
  // OutrasInfPrimeiro is tested first, so it wins when both flags are set.
  if (data::Inst().OutrasInfPrimeiro) return OrdemChamada::OutrasPrimeiro;
  if (data::Inst().ComplementoPrimeiro) return OrdemChamada::ComplementoPrimeiro;
  return OrdemChamada::Padrao;
}

OrdemChamada OrdemChamadaArtigo() {
  return data::Inst().OutrasInfPrimeiro ? OrdemChamada::OutrasPrimeiro : OrdemChamada::Padrao;
}

std::string NumeroChamada(const data::TQueryAux& q, OrdemChamada ordem) {
  const std::string classif = q.AsString("CLASSIFICACAO");
  const std::string pha = q.AsString("PHA");
  const std::string comp = q.AsString("CLASSIF_COMP");
  const std::string outras = q.AsString("CLASSIF_OUTRAS");
  std::string texto;
  switch (ordem) {
    case OrdemChamada::OutrasPrimeiro:
      // The parts are always joined by one blank each and only the ends are trimmed, so an empty
      // part leaves a double blank. For example, in Padrao order with classif "610", pha "", comp
      // "A1" and outras "", the result is "610  A1".
      texto = outras + " " + classif + " " + pha + " " + comp;
      break;
    case OrdemChamada::ComplementoPrimeiro:
      texto = comp + " " + classif + " " + pha + " " + outras;
      break;
    case OrdemChamada::Padrao:
      texto = classif + " " + pha + " " + comp + " " + outras;
      break;
  }
  return Aparado(texto);
}

std::string ComplementoEdicao(const std::string& subtitulo, const std::string& edicao) {
  std::string c;
  if (!Aparado(subtitulo).empty()) c += ": " + Aparado(subtitulo);
  if (!Aparado(edicao).empty()) {
    // The edition goes in untrimmed; " ed." follows only when the trimmed edition is numeric, so
    // "3" gives " / 3 ed." and "Rev." gives " / Rev.".
    c += " / " + edicao;
    if (data::EhNumero(Aparado(edicao))) c += " ed.";
  }
  return c;
}

std::string FcAutDesc(const std::string& coluna) {
  // Returns SQL text, not a value: a call of the routine named through RotinaBanco on the given
  // column with fixed extra arguments, meant to be embedded in a select list.
  return data::RotinaBanco("FC_AUT_DESC") + "(" + coluna + ", '', '', 1)";
}

std::string DataCurta(const data::TQueryAux& q, const std::string& coluna) {
  const data::TDateTime d = q.AsDateTime(coluna);
  // A date of zero or less gives an empty string, so a missing date shows nothing.
  return d > 0 ? data::FormataDataHora("dd/mm/yy", d) : std::string();
}

ConfigFicha LeConfigFicha() {
  ConfigFicha c;
  // The three display flags become booleans by a nonzero test. The other three fields keep the raw
  // number, because LinksFicha compares them with 1 and the builders write habCatAutoridades out
  // as text.
  c.exibeAno = data::CountQuery("Select FICHA_EXIBE_ANO from CfgBib_Web") != 0;
  c.exibeChamada = data::CountQuery("Select FICHA_EXIBE_CHAMADA from CfgBib_Web") != 0;
  c.exibeDataCad = data::CountQuery("Select FICHA_EXIBE_DATA_CAD from CfgBib_Web") != 0;
  c.habCatAutoridades = data::CountQuery("Select HAB_CAT_AUTORIDADES from CfgBib_Web");
  c.habServicos = data::CountQuery("Select HAB_SERVICOS from CfgBib_Web");
  c.resPer = data::CountQuery("Select RES_PER from CfgBib");
  return c;
}

pugi::xml_node AdicionaCampo(pugi::xml_node pai, const char* nome,
                             std::initializer_list<std::pair<const char*, std::string>> atributos) {
  pugi::xml_node n = pai.append_child(nome);
  // Attributes are appended in list order, and pugixml copies each value into the document, so the
  // temporaries may go away afterwards.
  for (const auto& [atributo, valor] : atributos) n.append_attribute(atributo) = valor.c_str();
  return n;
}

void LinksFicha(pugi::xml_node ficha, int codigo, int tipo, const ConfigFicha& cfg) {
  const std::string cod = std::to_string(codigo);
  AdicionaCampo(ficha, "LINK_SELECIONAR", {{"Descricao", "Selecionar"}});
  // Reservar appears for type 1, or for type 0 only when resPer is 1, and in both cases only when
  // habServicos is 1.
  if ((tipo == 1 || (tipo == 0 && cfg.resPer == 1)) && cfg.habServicos == 1) {
    AdicionaCampo(ficha, "LINK_RESERVAR", {{"Descricao", "Reservar"}});
  }
  if (cfg.habServicos == 1) AdicionaCampo(ficha, "LINK_AQUISICAO", {{"Descricao", "Aquisição"}});
  // Types up to 2 count the media attached to the work in Midias_Obras; higher types count the
  // article's media in Midias_Art.
  const int midias = tipo <= 2 ? data::CountQuery("Select count(*) from Midias_Obras where Obra = " + cod)
                               : data::CountQuery("Select count(*) from Midias_Art where Artigo = " + cod);
  if (midias > 0) {
    AdicionaCampo(ficha, "LINK_MIDIAS", {{"Descricao", data::Inst().RotuloMidias ? "Mídias" : "Doc. Digital"}});
  }
  // The items link is for types 0 and 1 only, and only when at least one Exemplar row exists for
  // the work.
  if ((tipo == 0 || tipo == 1) && data::CountQuery("Select count(*) from Exemplar where Obra = " + cod) > 0) {
    AdicionaCampo(ficha, "LINK_EXEMPLAR", {{"Descricao", "Exemplares"}});
  }
}

}  // namespace kalmoro::search
