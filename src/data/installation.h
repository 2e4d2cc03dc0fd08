#pragma once
// Installation options: per-installation switches, all off by default, read
// at start-up from the registry file ("\TC\Opcoes" key, see README) and
// unchanged while the server runs. Written once before any call is served;
// read from any thread without locks afterwards.
#include <string>

namespace kalmoro::data {

struct OpcoesInstalacao {
  bool AceitaRemissiva = false;
  int AutenticacaoExterna = 0;
  bool BuscaEspecifica = false;
  bool CodUsuNumerico = false;
  bool CodigoExemplar = false;
  bool ColunaCampoOpcional = false;
  bool ColunaTabelaOpcional = false;
  bool ComplementoPrimeiro = false;
  bool ConcluidoSemBloqueio = false;
  bool CopiaOcultaRetorno = false;
  bool DadosPessoaisLyceum = false;
  bool DataPublicacao = false;
  bool EdicaoSemAbreviatura = false;
  bool EmailCom = false;
  bool EntidadesTipograficas = false;
  bool EntradaSemEtAl = false;
  bool EnvioMAPI = false;
  bool FiltroLocalizacao = false;
  bool HintRule = false;
  bool LinhaAndar = false;
  bool LogEncerramento = false;
  bool LoginTabela = false;
  bool MsgRenovacaoUnica = false;
  bool MsgReservaIndisponivel = false;
  int MultaEmPontos = 0;
  bool MultaNaoBloqueia = false;
  bool OmiteFuncao2 = false;
  bool OutrasInfPrimeiro = false;
  bool OutrasInfPrimeiroFicha = false;
  bool PalavraCurta = false;
  bool PoolReduzido = false;
  std::string PrefixoAviso;
  bool RefBibSemNegrito = false;
  bool ReservaSemComplemento = false;
  bool RotuloMidias = false;
  bool SenhaAleatoria = false;
  bool SenhaPeloRM = false;
  bool SerieVolSemAbrev = false;
  bool SubcampoLongo = false;
  bool Tulm = false;
  bool VencimentoSexta = false;
};

// The options in force.
const OpcoesInstalacao& Inst();

// Replaces the options (start-up and tests only).
void DefineOpcoesInstalacao(const OpcoesInstalacao& opcoes);

}  // namespace kalmoro::data
