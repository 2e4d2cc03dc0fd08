// TDicionario::ExecutaBuscaLegislacao: the word search over legislation
// narrowed by the norm's own columns.
#include <cstdlib>

#include "data/dialect.h"
#include "data/query.h"
#include "data/tdatetime.h"
#include "data/texto.h"
#include "data/utils.h"
#include "search/busca_erros.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"

namespace kalmoro::search {
namespace {

// A signature date as the client writes it: "d/m/yyyy" (a two-digit year
// is in 2000-2099). Anything else is the conversion error.
data::TDateTime DataDoTexto(const std::string& texto) {
  const std::string t = Aparado(texto);
  if (!data::EhData(t)) throw ErroConversao("'" + texto + "' is not a valid date");
  const size_t b1 = t.find('/');
  const size_t b2 = t.find('/', b1 + 1);
  const int dia = std::atoi(t.substr(0, b1).c_str());
  const int mes = std::atoi(t.substr(b1 + 1, b2 - b1 - 1).c_str());
  int ano = std::atoi(t.substr(b2 + 1).c_str());
  if (t.size() - b2 - 1 == 2) ano += 2000;
  return data::CodificaDataHora(ano, mes, dia);
}

bool Branco(const std::string& s) { return Aparado(s).empty(); }

bool TemFiltroNorma(const FiltroLegislacao& f) {
  return f.iNorma > 0 || !Branco(f.sNorma) || !Branco(f.sNumero) || !Branco(f.sOrgOrigem) || !Branco(f.sDtAssIni) ||
         !Branco(f.sDtAssFim) || !Branco(f.sEmenta) || !Branco(f.sTextoIntegral);
}

// The conditions on the norm, each led by " and ". Dates are read first, so
// that a bad one ends the search before anything is made.
std::string CondicoesNorma(const FiltroLegislacao& f, bool incluiSigiloso) {
  const std::string& H = data::Hint();
  std::string c;
  if (f.iNorma > 0) c += " and (O.Norma = " + std::to_string(f.iNorma) + ")";
  if (!Branco(f.sNorma)) {
    c += " and (O.Norma in (Select" + H + "Codigo From Normas where " + data::CondContem("Descricao", f.sNorma) +
         "))";
  }
  // Norm numbers are kept in the ISBN column.
  if (!Branco(f.sNumero)) c += " and " + data::CondIgual("O.ISBN", Aparado(f.sNumero));
  if (!Branco(f.sOrgOrigem)) {
    c += " and (O.Ent_Princ in(Select" + H + "Codigo from Autoridades where " +
         data::CondContem("Descricao", f.sOrgOrigem) + "))";
  }
  if (!Branco(f.sDtAssIni) || !Branco(f.sDtAssFim)) {
    switch (f.iDtAss) {
      case 0: c += " and (O.Data_Assinatura = " + data::DataSQL(DataDoTexto(f.sDtAssIni)) + ")"; break;
      case 1: c += " and (O.Data_Assinatura <= " + data::DataSQL(DataDoTexto(f.sDtAssIni)) + ")"; break;
      case 2: c += " and (O.Data_Assinatura >= " + data::DataSQL(DataDoTexto(f.sDtAssIni)) + ")"; break;
      case 3:
        c += " and (O.Data_Assinatura between " + data::DataSQL(DataDoTexto(f.sDtAssIni)) + " and " +
             data::DataSQL(DataDoTexto(f.sDtAssFim)) + ")";
        break;
      default: break;
    }
  }
  if (!Branco(f.sEmenta)) c += " and " + data::CondContem("O.Abstract", f.sEmenta);
  if (!Branco(f.sTextoIntegral)) c += " and " + data::CondContem("O.Notas", f.sTextoIntegral);
  // The norm filter stands on its own when no word was searched: it keeps
  // out external and (unless asked for) confidential records too.
  if (!incluiSigiloso) c += " and (coalesce(O.Sigiloso, 0) <> 1)";
  c += " and (coalesce(O.Externo, 0) <> 1)";
  return c;
}

}  // namespace

int TDicionario::ExecutaBuscaLegislacao(const PedidoBusca& pedido, const FiltroLegislacao& filtro,
                                        std::string& tabela, std::string& msg) {
  msg = MensagemLimiteTermos(pedido, true);
  if (!msg.empty()) return -1;
  bool temPalavras = false;
  for (int i = 0; i < kPosicoesBusca; ++i) temPalavras = temPalavras || !pedido.palavras[i].empty() || !pedido.frases[i].empty();
  const bool temFiltro = TemFiltroNorma(filtro);
  const std::string condicoes = temFiltro ? CondicoesNorma(filtro, pedido.buscaSigiloso) : "";

  const size_t marca = tabelasCriadas_.size();
  try {
    int achadas = 0;
    if (temPalavras) {
      PedidoBusca leis = pedido;
      leis.material = -2;
      leis.somenteArtigo = kSoObras;
      leis.biblioteca = leis.mesAquisicao = leis.anoAquisicao = leis.anoEdIni = leis.anoEdFim = leis.projeto = 0;
      leis.aplicaCriterios = false;
      // Laws have no articles: the articles table serves this step only.
      std::string artigos;
      achadas = MontaBusca(leis, true, kSoObras, tabela, artigos);
      DescartaTabela(artigos);
      std::erase(tabelasCriadas_, artigos);
      if (achadas <= 0) return achadas;
    }
    if (!temFiltro) return achadas;

    const std::string filtroSql = "Select" + data::Hint() + "O.Codigo from Obras O where O.Tipo = 2 " + condicoes;
    if (achadas > 0) {
      data::ExecQuery("Delete from " + tabela + " where Codigo not in(" + filtroSql + ")");
    } else {
      tabela = PreparaTabelaTmp(tabela, true);
      data::InsereConsulta(tabela, "Codigo", filtroSql);
    }
    return data::CountQuery("Select count(*) from " + tabela);
  } catch (...) {
    DescartaCriadasDesde(marca);
    throw;
  }
}

}  // namespace kalmoro::search
