/*
 * Runs the web searches: the catalogue, authorities and legislation, plus the list of libraries.
 * Each search opens a per-call connection, makes a TDicionario, and registers its result table
 * names with TabelasDaBusca, which drops them on every exit path. It then fills those tables,
 * builds the paging document, and builds the record document for page 1 from the codes of that
 * page. The declaration order of conexao, dic and tabelas means destruction drops the tables
 * first, then the dictionary, and the connection last.
 */
#include "search/web_busca.h"

#include <array>
#include <deque>

#include "data/pool.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "data/xml.h"
#include "search/busca_service.h"
#include "search/dicionario.h"
#include "search/fichas.h"
#include "search/web_busca_acesso.h"
#include "search/web_busca_paginas.h"

namespace kalmoro::search {
namespace {

// Drops the result tables of one search when it ends, however it ends.
// They serve this call only, so they may live on its connection (see
// TDicionario::TabelasDaChamada); the caller holds a data::ConexaoDaChamada
// from before the dictionary is made until after this is gone.
class TabelasDaBusca {
 public:
  explicit TabelasDaBusca(TDicionario& dic) : dic_(dic) { dic_.TabelasDaChamada(); }
  TabelasDaBusca(const TabelasDaBusca&) = delete;
  TabelasDaBusca& operator=(const TabelasDaBusca&) = delete;
  ~TabelasDaBusca() { Descarta(); }

  // A deque's emplace_back never moves existing elements. That keeps the std::string& returned by
  // earlier calls valid while the search writes the table names through it.
  std::string& Nova() { return nomes_.emplace_back(); }
  void Descarta() {
    for (std::string& nome : nomes_) {
      // Empty names, for tables never created, are skipped. Clearing each name makes the
      // destructor's second pass a no-op after an explicit Descarta.
      if (!nome.empty()) dic_.DescartaTabela(nome);
      nome.clear();
    }
  }

 private:
  TDicionario& dic_;
  std::deque<std::string> nomes_;  // references from Nova stay valid
};

std::array<std::string, kPosicoesBusca> Textos(const sl::TString& t) {
  return {t.Param0, t.Param1, t.Param2, t.Param3, t.Param4};
}

// The five positions of a web request (TParamBusca or TParamLeg), its row
// limit, and never the confidential works.
template <class Parametros>
PedidoBusca PedidoWeb(const Parametros& p) {
  const sl::TInteiro& c = p.aiCampos;
  const sl::TInteiro& o = p.aiOperadores;
  PedidoBusca pedido;
  // Only the low byte carries the field code.
  pedido.campos = {c.Param0 & 0xFF, c.Param1 & 0xFF, c.Param2 & 0xFF, c.Param3 & 0xFF, c.Param4 & 0xFF};
  pedido.numCampos = p.iNumCampos;
  pedido.palavras = Textos(p.asPalavras);
  pedido.frases = Textos(p.asFraseExata);
  pedido.operadores = {o.Param0, o.Param1, o.Param2, o.Param3};
  pedido.qtde = p.iQtde;
  pedido.buscaSigiloso = false;
  return pedido;
}

sl::TBuscaWeb Falha() {
  sl::TBuscaWeb r;
  // -1 marks a failed search and comes with a fixed message.
  r.Resultados = -1;
  r.Mensagem = kErroPesquisaWeb;
  return r;
}

}  // namespace

int TamanhoPaginaWeb(bool bPortal) {
  // The portal always uses its fixed page size; other front ends read the configured count, with
  // CountQuery used to fetch that single integer.
  return bPortal ? kTamanhoPaginaPortal : data::CountQuery("Select NUM_RESULTADOS from CfgBib_Web");
}

sl::TBuscaWeb BuscaWeb(const sl::TParamBusca& p, bool bPortal, bool bIP_Local) {
  const int tamanho = TamanhoPaginaWeb(bPortal);
  PedidoBusca pedido = PedidoWeb(p);
  pedido.tipoBusca = p.iTipoBusca;
  pedido.projeto = p.iProjeto;
  pedido.anoEdIni = p.iAnoEd_Ini;
  pedido.anoEdFim = p.iAnoEd_Fim;
  pedido.biblioteca = p.iBib;
  pedido.material = p.iMaterial;

  // The connection is declared first so that it outlives the dictionary and the table guard
  // declared after it.
  data::ConexaoDaChamada conexao;
  TDicionario dic(false);
  if (p.CmpVorn.bBuscaEspecifica) dic.GuardaCriterios(CriteriosWeb(p.CmpVorn));
  TabelasDaBusca tabelas(dic);
  std::string& aObras = tabelas.Nova();
  std::string& aArtigos = tabelas.Nova();
  std::string& bObras = tabelas.Nova();
  std::string& bArtigos = tabelas.Nova();
  std::string msg;

  // Articles first (their periodicals are not listed), then the works with
  // the extra criteria.
  pedido.aplicaCriterios = false;
  pedido.somenteArtigo = kSoArtigos;
  // Only aArtigos from this run is paged; the works of this run (aObras) are dropped along with
  // the others. The dictionary's msg is ignored here, since Falha supplies its own message.
  const int artigos = dic.ExecutaBusca(pedido, aObras, aArtigos, msg);
  if (artigos < 0) return Falha();
  pedido.aplicaCriterios = true;
  pedido.somenteArtigo = kSoObras;
  const int obras = dic.ExecutaBusca(pedido, bObras, bArtigos, msg);
  if (obras < 0) return Falha();

  sl::TBuscaWeb r;
  if (artigos > 0 || obras > 0) {
    // Works from the second run are paged together with articles from the first. The article count
    // goes along with them.
    r.Paginacao = MontaPaginas(kLimitePaginacao, tamanho, p.Ordenacao, p.TipoOrdenacao != 0, bObras, aArtigos,
                               artigos);
    // When the paging document has no page 1, no record document is built.
    const std::string pagina1 = CodigosDaPagina(r.Paginacao, 1);
    if (!pagina1.empty()) r.Fichas = MontaFichas(tamanho, pagina1, bPortal);
    r.Resultados = artigos + obras;
  } else {
    r.Mensagem = kNenhumRegistro;
  }
  // The tables are dropped before the access is logged, so the destructor later finds only empty
  // names.
  tabelas.Descarta();
  RegistraAcesso(r.Resultados,
                 TextoTermos(pedido.palavras, pedido.frases, pedido.operadores, pedido.campos, pedido.tipoBusca),
                 bIP_Local);
  return r;
}

sl::TBuscaWeb BuscaAutoridadeWeb(const std::string& sDescricao, int iTipo) {
  data::ConexaoDaChamada conexao;
  TDicionario dic(false);
  TabelasDaBusca tabelas(dic);
  std::string& tabela = tabelas.Nova();
  sl::TBuscaWeb r;
  r.Resultados = dic.BuscaAutoridade(sDescricao, iTipo, tabela);
  // Authority results are always paged with the portal page size, whichever front end asks.
  if (r.Resultados > 0 && !tabela.empty()) {
    r.Paginacao = MontaPaginasAutoridade(tabela, kTamanhoPaginaPortal);
    const std::string pagina1 = CodigosDaPagina(r.Paginacao, 1);
    if (!pagina1.empty()) r.Fichas = MontaFichasAutoridade(kTamanhoPaginaPortal, pagina1);
  }
  return r;
}

sl::TBuscaWeb BuscaLegislacaoWeb(const sl::TParamLeg& p, bool bPortal) {
  const int tamanho = TamanhoPaginaWeb(bPortal);
  PedidoBusca pedido = PedidoWeb(p);
  pedido.tipoBusca = 0;
  FiltroLegislacao filtro;
  filtro.iNorma = p.iNorma;
  filtro.sNorma = p.sNorma;
  filtro.sNumero = p.sNumero;
  filtro.sOrgOrigem = p.sOrgOrigem;
  filtro.sDtAssIni = p.sDtAssIni;
  filtro.sDtAssFim = p.sDtAssFim;
  filtro.iDtAss = p.iDtAss;
  filtro.sEmenta = p.sEmenta;
  filtro.sTextoIntegral = p.sTextoIntegral;

  data::ConexaoDaChamada conexao;
  TDicionario dic(false);
  TabelasDaBusca tabelas(dic);
  std::string& tabela = tabelas.Nova();
  std::string msg;
  sl::TBuscaWeb r;
  r.Resultados = dic.ExecutaBuscaLegislacao(pedido, filtro, tabela, msg);
  // Unlike BuscaWeb, a failure here returns the dictionary's own message, and zero results still
  // go through MontaPaginas.
  if (r.Resultados < 0) {
    r.Mensagem = msg;
    return r;
  }
  // Legislation has no article table, so an empty name and a count of 0 are passed.
  r.Paginacao = MontaPaginas(kLimitePaginacao, tamanho, p.Ordenacao, p.TipoOrdenacao != 0, tabela, "", 0);
  const std::string pagina1 = CodigosDaPagina(r.Paginacao, 1);
  if (!pagina1.empty()) r.Fichas = MontaFichas(tamanho, pagina1, bPortal);
  return r;
}

std::string BuscaBiblioteca() {
  pugi::xml_document doc;
  pugi::xml_node raiz = doc.append_child("Bibliotecas");
  // QTDE comes from its own count query under the same filter as the listed rows.
  raiz.append_attribute("QTDE") =
      data::CountQuery("SELECT Count(*) FROM Bibliotecas WHERE ZEFIRA = 1 AND ATIVO = 1");
  data::TQueryAux q;
  q.OpenQuery("SELECT CODIGO, NOME FROM Bibliotecas WHERE ZEFIRA = 1 AND ATIVO = 1 ORDER BY CODIGO");
  for (; !q.Eof(); q.Next()) {
    pugi::xml_node b = raiz.append_child("Biblioteca");
    // pugixml copies the attribute text, so the c_str of the temporary string is enough.
    b.append_attribute("CODIGO") = q.AsString("CODIGO").c_str();
    b.append_attribute("NOME") = q.AsString("NOME").c_str();
  }
  return data::TextoXml(doc);
}

}  // namespace kalmoro::search
