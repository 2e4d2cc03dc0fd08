/*
 * Runs the "Busca" service: each registered operation reads its named arguments from the call,
 * turns them into a PedidoBusca or CriteriosBusca and hands them to a TDicionario built for that
 * call alone. LePosicoes and LeFiltros read the wire values, and MontaPedido copies them into
 * fixed five-slot arrays, throwing ErroIndiceLista when an array is too short. RegistraBusca
 * installs the exception translator, the factory and every operation once. No dictionary state is
 * kept between calls; only the temporary table names that reach the client link one call to a
 * later ApagaTabelaTMP.
 */
#include "search/busca_service.h"

#include <exception>
#include <mutex>
#include <optional>

#include "data/utils.h"
#include "search/busca_erros.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"
#include "services/erros.h"
#include "services/registro.h"

namespace kalmoro::search {
namespace {

constexpr const char* kServico = "Busca";
// Replaces the engine's own message in BuscaWeb whenever the result is negative.
constexpr const char* kErroPesquisa = "Desculpe, houve um erro durante a pesquisa.";

// A read with bounds: index 3 of a three-entry array throws ErroIndiceLista with "(3)".
template <class T>
const T& Posicao(const std::vector<T>& v, int i) {
  if (i < 0 || static_cast<size_t>(i) >= v.size()) throw ErroIndiceLista(i);
  return v[static_cast<size_t>(i)];
}


// Adds the years, language and material, which only SQLCriterios(true) reads, so only
// BuscaEspecifica needs them.
CriteriosBusca CriteriosCompletos(const sl::TCmpVorn& c) {
  CriteriosBusca k = CriteriosWeb(c);
  k.sAnoIni = c.sAnoIni;
  k.sAnoFim = c.sAnoFim;
  k.sIdioma = c.sIdioma;
  k.iMaterial = c.iMaterial;
  return k;
}

// Enum values become plain ints. Array lengths are not checked here but in MontaPedido.
PosicoesBusca LePosicoes(services::Chamada& c) {
  PosicoesBusca p;
  p.iTipoBusca = c.Arg<int>("iTipoBusca");
  for (auto campo : c.Arg<sl::roaiCamposBusca>("aiCampos")) p.aiCampos.push_back(static_cast<int>(campo));
  p.iNumCampos = c.Arg<int>("iNumCampos");
  p.asPalavras = c.Arg<sl::roasPalavras>("asPalavras");
  p.asFraseExata = c.Arg<sl::roasPalavras>("asFraseExata");
  for (auto op : c.Arg<sl::roaiOpBooleano>("aiOperadores")) p.aiOperadores.push_back(static_cast<int>(op));
  return p;
}

FiltrosBusca LeFiltros(services::Chamada& c) {
  FiltrosBusca f;
  f.iMaterial = c.Arg<int>("iMaterial");
  f.iQtde = c.Arg<int>("iQtde");
  f.iBib = c.Arg<int>("iBib");
  f.iMesAquisicao = c.Arg<int>("iMesAquisicao");
  f.iAnoAquisicao = c.Arg<int>("iAnoAquisicao");
  f.iAnoEd_Ini = c.Arg<int>("iAnoEd_Ini");
  f.iAnoEd_Fim = c.Arg<int>("iAnoEd_Fim");
  f.bBuscaSigiloso = c.Arg<bool>("bBuscaSigiloso");
  f.iSomenteArtigo = c.Arg<int>("iSomenteArtigo");
  return f;
}

// Declared here so that RegistraBusca can name it before its definition below.
void RegistraUmaVez();

}  // namespace

// Leaves out years, language and material: the word search applies criteria through
// SQLCriterios(false), which does not read them.
CriteriosBusca CriteriosWeb(const sl::TCmpVorn& c) {
  CriteriosBusca k;
  k.sClassificacao = c.sClassificacao;
  k.sTombo = c.sTombo;
  k.sNotas = c.sNotas;
  k.sResumo = c.sResumo;
  k.sCmpOpcEx = c.sCmpOpcEx;
  k.sTblOpcEx = c.sTblOpcEx;
  k.sDataIni = c.sDataIni;
  k.sDataFim = c.sDataFim;
  k.opSQL = c.opSQL;
  k.opSubSQL = c.opSubSQL;
  return k;
}

// Exactly five fields, words and phrases and four operators are read whatever iNumCampos says;
// extra entries are ignored. Values that FiltrosBusca does not carry, such as projeto and
// aplicaCriterios, keep their defaults of 0 and false.
PedidoBusca MontaPedido(const PosicoesBusca& pos, const FiltrosBusca& f) {
  PedidoBusca p;
  p.tipoBusca = pos.iTipoBusca;
  for (int i = 0; i < kPosicoesBusca; ++i) {
    p.campos[i] = Posicao(pos.aiCampos, i);
    p.palavras[i] = Posicao(pos.asPalavras, i);
    p.frases[i] = Posicao(pos.asFraseExata, i);
  }
  for (int i = 0; i < kPosicoesBusca - 1; ++i) p.operadores[i] = Posicao(pos.aiOperadores, i);
  // Positions past the fifth would be read from arrays of five.
  if (pos.iNumCampos > kPosicoesBusca) throw ErroIndiceLista(kPosicoesBusca);
  p.numCampos = pos.iNumCampos;
  p.material = f.iMaterial;
  p.qtde = f.iQtde;
  p.biblioteca = f.iBib;
  p.mesAquisicao = f.iMesAquisicao;
  p.anoAquisicao = f.iAnoAquisicao;
  p.anoEdIni = f.iAnoEd_Ini;
  p.anoEdFim = f.iAnoEd_Fim;
  p.buscaSigiloso = f.bBuscaSigiloso;
  p.somenteArtigo = f.iSomenteArtigo;
  return p;
}

// The term limit counts the comma entries of both lists: 20 words and 11 phrases make 31, so the
// call returns -1 with the message. iSomenteArtigo is the record mode and iTipo the dictionary
// kind.
int TBusca::BuscaRapida(const std::string& slListaPalavras, const std::string& slListaFrasesExatas, int /*iMaterial*/,
                        int iQtde, int iTipo, int iSomenteArtigo, std::string& sListaObras, std::string& sMsgErro) {
  sMsgErro.clear();
  const std::vector<std::string> palavras = EntradasVirgulas(slListaPalavras);
  const std::vector<std::string> frases = EntradasVirgulas(slListaFrasesExatas);
  if (palavras.size() + frases.size() > static_cast<size_t>(kMaxTermosCampo)) {
    sMsgErro = "Só é permitido buscar " + std::to_string(kMaxTermosCampo) + " termos no campo palavra-chave.";
    return -1;
  }
  TDicionario dic(false);
  std::vector<std::string> lista;
  const int n = dic.BuscaLista(palavras, frases, iSomenteArtigo, iTipo, iQtde, lista);
  // The codes are joined by commas; n is the number of rows read.
  sListaObras = TextoVirgulas(lista);
  return n;
}

int TBusca::Busca(const PosicoesBusca& pos, const FiltrosBusca& f, std::string& sListaObras,
                  std::string& slListaArtigos, std::string& sMsgErro) {
  const PedidoBusca pedido = MontaPedido(pos, f);
  TDicionario dic(false);
  sListaObras.clear();
  slListaArtigos.clear();
  return dic.ExecutaBusca(pedido, sListaObras, slListaArtigos, sMsgErro);
}

// The criteria are kept and applied only when bBuscaEspecifica is set; the same flag sets
// aplicaCriterios.
sl::TResultBusca TBusca::BuscaWeb(const PosicoesBusca& pos, const FiltrosBusca& f, const sl::TCmpVorn& CmpVorn) {
  PedidoBusca pedido = MontaPedido(pos, f);
  TDicionario dic(false);
  if (CmpVorn.bBuscaEspecifica) dic.GuardaCriterios(CriteriosWeb(CmpVorn));
  pedido.aplicaCriterios = CmpVorn.bBuscaEspecifica;
  sl::TResultBusca r;
  r.Result = dic.ExecutaBusca(pedido, r.sListaObras, r.sListaArtigos, r.sMsgErro);
  if (r.Result < 0) r.sMsgErro = kErroPesquisa;
  return r;
}

// The name is trimmed; only a name that EhNomeTabelaTmp accepts and that exists reaches
// DescartaTabela. Any std::exception becomes false instead of an error on the wire.
bool TBusca::ApagaTabelaTMP(const std::string& sTabela) {
  try {
    const std::string nome = Aparado(sTabela);
    if (nome.empty() || !TDicionario::EhNomeTabelaTmp(nome)) return false;
    if (!TDicionario::ExisteTabela(nome)) return false;
    return TDicionario::DescartaTabela(nome);
  } catch (const std::exception&) {
    return false;
  }
}

sl::TResultBuscaLeg TBusca::BuscaLegislacao(const PosicoesBusca& pos, int iQtde, bool bBuscaSigiloso,
                                            const FiltroLegislacao& filtro) {
  // Only the row limit and the confidential flag are taken; every other filter keeps its default.
  FiltrosBusca f;
  f.iQtde = iQtde;
  f.bBuscaSigiloso = bBuscaSigiloso;
  const PedidoBusca pedido = MontaPedido(pos, f);
  FiltroLegislacao semNorma = filtro;
  semNorma.sNorma.clear();  // this operation has no norm text
  TDicionario dic(false);
  sl::TResultBuscaLeg r;
  r.Result = dic.ExecutaBuscaLegislacao(pedido, semNorma, r.sTabTemp, r.sMsgErro);
  return r;
}

sl::TResultBuscaAut TBusca::BuscaAutoridade(const std::string& Descricao, int Tipo) {
  TDicionario dic(false);
  sl::TResultBuscaAut r;
  r.Result = dic.BuscaAutoridade(Descricao, Tipo, r.sTabTemp);
  return r;
}

sl::TResultBusca TBusca::BuscaEspecifica(const sl::TCmpVorn& tParam) {
  TDicionario dic(false);
  dic.GuardaCriterios(CriteriosCompletos(tParam));
  sl::TResultBusca r;
  r.Result = dic.ExecutaBuscaEspecifica(r.sListaObras, r.sMsgErro);
  return r;
}

void RegistraBusca() {
  // call_once makes repeated or concurrent calls register only once.
  static std::once_flag uma_vez;
  std::call_once(uma_vez, RegistraUmaVez);
}

namespace {

void RegistraUmaVez() {
  using services::Chamada;
  // Other exceptions get no name from this translator.
  services::RegistraTradutorExcecao([](const std::exception& e) -> std::optional<std::string> {
    if (dynamic_cast<const ErroIndiceLista*>(&e)) return "EListError";
    if (dynamic_cast<const ErroConversao*>(&e)) return "EConvertError";
    return std::nullopt;
  });
  // A new TBusca is made for each call.
  services::RegistraFabrica(kServico, std::make_shared<services::FabricaPorChamada>(
                                          [] { return std::make_unique<TBusca>(); }));
  using Op = std::function<void(TBusca&, Chamada&)>;
  services::RegistraOperacao<TBusca>(kServico, "BuscaRapida", Op([](TBusca& b, Chamada& c) {
    std::string obras = c.Arg<std::string>("sListaObras");
    std::string msg;
    const int n = b.BuscaRapida(c.Arg<std::string>("slListaPalavras"), c.Arg<std::string>("slListaFrasesExatas"),
                                c.Arg<int>("iMaterial"), c.Arg<int>("iQtde"), c.Arg<int>("iTipo"),
                                c.Arg<int>("iSomenteArtigo"), obras, msg);
    c.Resultado(n);
    c.Saida("sListaObras", obras);
    c.Saida("sMsgErro", msg);
  }));
  services::RegistraOperacao<TBusca>(kServico, "Busca", Op([](TBusca& b, Chamada& c) {
    std::string obras, artigos, msg;
    const int n = b.Busca(LePosicoes(c), LeFiltros(c), obras, artigos, msg);
    c.Resultado(n);
    c.Saida("sListaObras", obras);
    c.Saida("slListaArtigos", artigos);
    c.Saida("sMsgErro", msg);
  }));
  services::RegistraOperacao<TBusca>(kServico, "BuscaWeb", Op([](TBusca& b, Chamada& c) {
    c.Resultado(b.BuscaWeb(LePosicoes(c), LeFiltros(c), c.Arg<sl::TCmpVorn>("CmpVorn")));
  }));
  services::RegistraOperacao<TBusca>(kServico, "ApagaTabelaTMP", Op([](TBusca& b, Chamada& c) {
    c.Resultado(b.ApagaTabelaTMP(c.Arg<std::string>("sTabela")));
  }));
  // The norm text is not read; iQtde and bBuscaSigiloso come as arguments of their own.
  services::RegistraOperacao<TBusca>(kServico, "BuscaLegislacao", Op([](TBusca& b, Chamada& c) {
    FiltroLegislacao f;
    f.iNorma = c.Arg<int>("iNorma");
    f.sNumero = c.Arg<std::string>("sNumero");
    f.sOrgOrigem = c.Arg<std::string>("sOrgOrigem");
    f.sDtAssIni = c.Arg<std::string>("sDtAssIni");
    f.sDtAssFim = c.Arg<std::string>("sDtAssFim");
    f.iDtAss = c.Arg<int>("iDtAss");
    f.sEmenta = c.Arg<std::string>("sEmenta");
    f.sTextoIntegral = c.Arg<std::string>("sTextoIntegral");
    c.Resultado(b.BuscaLegislacao(LePosicoes(c), c.Arg<int>("iQtde"), c.Arg<bool>("bBuscaSigiloso"), f));
  }));
  services::RegistraOperacao<TBusca>(kServico, "BuscaAutoridade", Op([](TBusca& b, Chamada& c) {
    c.Resultado(b.BuscaAutoridade(c.Arg<std::string>("Descricao"), c.Arg<int>("Tipo")));
  }));
  services::RegistraOperacao<TBusca>(kServico, "BuscaEspecifica", Op([](TBusca& b, Chamada& c) {
    c.Resultado(b.BuscaEspecifica(c.Arg<sl::TCmpVorn>("tParam")));
  }));
}

}  // namespace
}  // namespace kalmoro::search
