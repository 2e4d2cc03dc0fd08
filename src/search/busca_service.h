#pragma once
// TBusca: the `Busca` service. Its operations search the catalogue into
// temporary result tables and hand their names to the caller, who reads
// them and drops them with ApagaTabelaTMP; a call that ends with an error
// leaves no table behind. Each operation makes its own TDicionario and frees
// it before answering; an instance serves one call (per-call factory) and
// keeps nothing, so it needs no lock.
//
// Arrays of field codes, words, phrases and operators are read by position
// (five, five, five and four): a shorter array ends the call with the list
// index error ("EListError"); a signature date that is not a date ends the
// legislation search with the conversion error ("EConvertError").
#include <string>
#include <vector>

#include "search/busca_pedido.h"
#include "services/fabrica.h"
#include "services/servlib/tipos.h"

namespace kalmoro::search {

namespace sl = services::servlib;

// The criteria of the web search form (TCmpVorn without its years,
// language and material, which the web search does not use).
CriteriosBusca CriteriosWeb(const sl::TCmpVorn& c);

// The positions of a request as the service receives them.
struct PosicoesBusca {
  int iTipoBusca = 0;
  std::vector<int> aiCampos;
  int iNumCampos = 0;
  std::vector<std::string> asPalavras;
  std::vector<std::string> asFraseExata;
  std::vector<int> aiOperadores;
};

// The filters of Busca and BuscaWeb.
struct FiltrosBusca {
  int iMaterial = 0, iQtde = 0, iBib = 0, iMesAquisicao = 0, iAnoAquisicao = 0, iAnoEd_Ini = 0, iAnoEd_Fim = 0;
  bool bBuscaSigiloso = false;
  int iSomenteArtigo = 0;
};

class TBusca : public services::InstanciaServico {
 public:
  // -1 and the term-limit message when the words and phrases hold 31
  // entries or more (sListaObras then stays as received); else the number
  // of codes, sListaObras their comma text.
  int BuscaRapida(const std::string& slListaPalavras, const std::string& slListaFrasesExatas, int iMaterial,
                  int iQtde, int iTipo, int iSomenteArtigo, std::string& sListaObras, std::string& sMsgErro);
  int Busca(const PosicoesBusca& pos, const FiltrosBusca& f, std::string& sListaObras, std::string& slListaArtigos,
            std::string& sMsgErro);
  sl::TResultBusca BuscaWeb(const PosicoesBusca& pos, const FiltrosBusca& f, const sl::TCmpVorn& CmpVorn);
  // Drops a result table; false for a blank name, a name of any other form
  // (nothing is touched) and a table that cannot be dropped. Never raises.
  bool ApagaTabelaTMP(const std::string& sTabela);
  sl::TResultBuscaLeg BuscaLegislacao(const PosicoesBusca& pos, int iQtde, bool bBuscaSigiloso,
                                      const FiltroLegislacao& filtro);
  sl::TResultBuscaAut BuscaAutoridade(const std::string& Descricao, int Tipo);
  sl::TResultBusca BuscaEspecifica(const sl::TCmpVorn& tParam);
};

// The request built from the service's positions and filters; throws
// ErroIndiceLista for an array shorter than the search reads.
PedidoBusca MontaPedido(const PosicoesBusca& pos, const FiltrosBusca& f);

// Registers the seven operations on ServLib and names the search's errors.
void RegistraBusca();

}  // namespace kalmoro::search
