// TDicionario::MontaBusca: one boolean search into the works and articles
// result tables, with the work and item filters, the row limit, the pass
// for the articles of exact-phrase searches and the article pass.
#include <algorithm>

#include "data/dialect.h"
#include "data/erro_banco.h"
#include "data/installation.h"
#include "data/query.h"
#include "data/tdatetime.h"
#include "data/texto.h"
#include "data/utils.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"

namespace kalmoro::search {
namespace {

// Conditions on the work, each followed by " and ". A null flag counts as
// "not set", so a work without Tipo, Sigiloso or Externo is not excluded.
std::string FiltrosObra(int material, bool incluiSigiloso) {
  std::string f;
  const std::string semTipos10e11 = " (coalesce(Obras.Tipo, 0) <> 10) and (coalesce(Obras.Tipo, 0) <> 11) and ";
  if (material >= 1) {
    f = " midia = " + std::to_string(material) + " and" + semTipos10e11;
  } else if (material == -1) {
    f = " (Obras.Tipo = 0) and";
  } else if (material == -2) {
    f = " (Obras.Tipo = 2) and";
  } else {
    f = semTipos10e11;
  }
  if (!incluiSigiloso) f += " (coalesce(Obras.Sigiloso, 0) <> 1) and ";
  f += " (coalesce(Obras.Externo, 0) <> 1) and ";
  return f;
}

bool TemFiltroExemplar(const PedidoBusca& p) {
  return p.biblioteca > 0 || p.mesAquisicao > 0 || p.anoAquisicao > 0 || p.anoEdIni > 0 || p.anoEdFim > 0 ||
         p.projeto > 0;
}

// The join of the items with their conditions; empty without item filters.
std::string JuncaoExemplar(const PedidoBusca& p) {
  if (!TemFiltroExemplar(p)) return "";
  std::string j = " INNER JOIN Exemplar E on E.obra = obras.codigo";
  if (p.anoEdIni > 0 && p.anoEdFim > 0) {
    j += " and  (obras.Ano_Inicio >= " + data::Aspas(std::to_string(p.anoEdIni)) + " and " +
         " obras.Ano_Inicio <= " + data::Aspas(std::to_string(p.anoEdFim)) + ")";
  } else if (p.anoEdIni > 0) {
    j += " and  (obras.Ano_Inicio = " + data::Aspas(std::to_string(p.anoEdIni)) + ")";
  } else if (p.anoEdFim > 0) {
    j += " and  (obras.Ano_Inicio = " + data::Aspas(std::to_string(p.anoEdFim)) + ")";
  }
  if (p.mesAquisicao > 0 && p.anoAquisicao > 0) {
    const data::TDateTime primeiro = data::CodificaDataHora(p.anoAquisicao, p.mesAquisicao, 1);
    const data::TDateTime ultimo =
        data::CodificaDataHora(p.anoAquisicao, p.mesAquisicao, data::UltimoDiaMes(p.mesAquisicao, p.anoAquisicao));
    j += " and  ( E.tombo >= " + data::DataSQL(primeiro) + " and " + " E.tombo <= " + data::DataSQL(ultimo) + ")";
  }
  if (p.biblioteca > 0) {
    j += (data::Inst().FiltroLocalizacao ? " and  E.localizacao = " : " and  E.biblioteca = ") +
         std::to_string(p.biblioteca);
  }
  if (p.projeto > 0) j += " and  (E.Projeto = " + std::to_string(p.projeto) + ") ";
  return j;
}

std::string Limite(int qtde) { return qtde > 0 ? " limit " + std::to_string(qtde) : ""; }

// Fills a result table with the codes of one query of the search; false
// when the database refused it (the query layer has logged the statement).
bool Insere(const std::string& tabela, const std::string& consulta) {
  try {
    data::InsereConsulta(tabela, "Codigo", consulta);
    return true;
  } catch (const data::EDatabaseError&) {
    return false;
  }
}

// From this many codes on, a result table gets its planner figures at once:
// the listings join it with the catalogue, and a plan made for a small
// table reads a large one code by code.
constexpr int kCodigosParaEstatisticas = 10000;

int ContaDistintos(const std::string& tabela) {
  const int n = data::CountQuery("Select count(Distinct(Codigo)) from " + tabela);
  if (n >= kCodigosParaEstatisticas) data::AtualizaEstatisticas(tabela);
  return n;
}

}  // namespace

int TDicionario::MontaBusca(const PedidoBusca& pedido, bool trunca, int modo, std::string& tabObras,
                            std::string& tabArtigos) {
  const std::string& H = data::Hint();
  const std::string& N = data::NoLock();
  InfoConsulta info;
  const std::string consulta = MontaConsulta(pedido, modo, false, info);
  const std::string filtros = FiltrosObra(pedido.material, pedido.buscaSigiloso);
  const std::string juncao = JuncaoExemplar(pedido);
  const std::string teste = info.nega ? " not in " : " in ";

  tabObras = PreparaTabelaTmp(tabObras, trunca);
  tabArtigos = PreparaTabelaTmp(tabArtigos, trunca);
  if (consulta.empty()) return 0;

  std::string condicao = "obras.codigo" + teste + "(" + consulta + ")";
  if (pedido.aplicaCriterios && data::Inst().BuscaEspecifica) {
    const std::string criterios = SQLCriterios(false);
    if (!criterios.empty()) {
      const std::string op = data::MaiusculasAscii(Aparado(criterios_.opSQL)) == "OR" ? "OR" : "AND";
      // Parenthesised so that the work filters hold for both sides of an OR.
      condicao = "(" + condicao + " " + op + " obras.codigo in (" + criterios + "))";
    }
  }
  // Several items of one work would repeat it.
  const std::string distinto = juncao.empty() ? "" : "distinct ";
  if (!Insere(tabObras, "select" + H + distinto + "obras.codigo from obras " + N + juncao + " where " + filtros +
                            condicao + Limite(pedido.qtde))) {
    return -1;
  }

  if (modo == kObrasEArtigos && info.frasesExatas) {
    // The phrase check reads the works' MARC text; the articles are found by
    // a pass of their own, whose periodicals join this call's works.
    PedidoBusca soArtigos = pedido;
    soArtigos.aplicaCriterios = false;
    std::string outra;
    const int n = MontaBusca(soArtigos, true, kSoArtigos, outra, tabArtigos);
    if (n > 0) data::InsereConsulta(tabObras, "Codigo", "Select" + H + "Codigo from " + outra);
    DescartaTabela(outra);
    std::erase(tabelasCriadas_, outra);
  }

  const int obras = ContaDistintos(tabObras);
  if (modo == kSoObras || obras <= 0 || info.usaMarc || info.semArtigos) return obras;

  // Article pass: the same combination over the articles themselves.
  InfoConsulta infoArtigos;
  const std::string consultaArtigos = MontaConsulta(pedido, modo, true, infoArtigos);
  if (!Insere(tabArtigos, "select" + H + "codigo from artigos where codigo" + teste + "(" + consultaArtigos + ")" +
                              " and Numero in(Select" + H + "Codigo from Numeros where Obra in(Select" + H +
                              "codigo from Obras where " + filtros + " 1=1))" + Limite(pedido.qtde))) {
    return -1;
  }
  const int artigos = ContaDistintos(tabArtigos);
  return modo == kObrasEArtigos ? obras + artigos : artigos;
}

}  // namespace kalmoro::search
