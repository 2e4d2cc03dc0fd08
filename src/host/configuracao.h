#pragma once
// The settings of the server, read at start-up from "Bib.ini" and the
// registry file "kalmoro.reg" in the program directory.
//
// Where things live (CHAVE from Bib.ini, "Biblioteca" by default):
//   HKEY_LOCAL_MACHINE\SOFTWARE\Norda\<CHAVE>          INSTALL_DIR, TService
//   HKEY_LOCAL_MACHINE\SOFTWARE\Norda\<CHAVE>\Oracle   TS_TEMP (read, unused)
//   HKEY_LOCAL_MACHINE\SOFTWARE\Norda\<CHAVE>\Integracao  namespace
//   <root>\SOFTWARE\Norda\<CHAVE>\TC          connection, ports, switches,
//                                             logins and our own settings
//   <root>\SOFTWARE\Norda\<CHAVE>\TC\Opcoes   installation options Inst_*
//   <root>\SOFTWARE\Norda\<CHAVE>\URP         URP
//   <root>\SOFTWARE\Norda\<CHAVE>\Integracao  wsdl, url
//   <root>\SOFTWARE\Norda\ZEFIRA              ServerIP
// <root> is HKEY_CURRENT_USER when TService is "1", else HKEY_LOCAL_MACHINE.
//
// Everything here is read on the main thread during start-up and only read
// afterwards.
#include <cstddef>
#include <optional>
#include <string>

#include "data/installation.h"
#include "host/registro.h"

namespace kalmoro::host {

inline constexpr char kArquivoRegistro[] = "kalmoro.reg";
inline constexpr char kArquivoBibIni[] = "Bib.ini";

struct ConfigBase {
  std::string chave = "Biblioteca";
  std::string dirInstalacao;   // INSTALL_DIR
  bool tService = false;       // root keys under HKEY_CURRENT_USER
  std::string tablespaceTemp;  // " TABLESPACE " + TS_TEMP, or empty

  std::string ChaveInstalacao() const;  // HKLM ...\<CHAVE>
  std::string Raiz() const;             // hive of the root keys
  std::string ChaveRaiz() const;        // <root>\SOFTWARE\Norda\<CHAVE>
  std::string ChaveTC() const;
  std::string ChaveOpcoes() const;
  std::string ChaveURP() const;
  std::string ChaveIntegracao() const;
  std::string ChaveIntegracaoHklm() const;
  std::string ChaveOracle() const;
  std::string ChaveZefira() const;
};

// Our own settings and the secrets, all values of the "\TC" key.
struct ConfigLocal {
  std::string usuBase, senhaBase, usuAux, senhaAux, usuURP, senhaURP;
  std::string nomeInstituicao;
  std::string endereco;                                     // "Endereco": listen address, empty = all
  std::string redesPermitidas;                              // "RedesPermitidas": CIDR list, empty = any
  int trabalhadores = 32;                                   // "Trabalhadores": threads that run calls
  std::string fusoHorario;                                  // "FusoHorario": IANA zone, empty = machine's
  std::size_t tamanhoMaximoMensagem = 64u * 1024u * 1024u;  // "TamanhoMaximoMensagem"
  bool ordemDeclaracao = false;                             // "OrdemDeclaracao"
  bool permiteExecuteSQL = false;                           // "PermiteExecuteSQL"
  data::OpcoesInstalacao opcoes;
};

// Reads "kalmoro.reg" from `dirPrograma`. Throws ErroConfiguracao.
Registro LeRegistro(const std::string& dirPrograma);

// Base configuration: CHAVE from Bib.ini, INSTALL_DIR, TService, TS_TEMP.
// Throws ErroConfiguracao.
ConfigBase LeConfigBase(const std::string& dirPrograma, const Registro& reg);

// Creates the work folder "temp" of INSTALL_DIR when needed. Returns the
// message to show when it cannot be created, else empty.
std::string CriaPastaTrabalho(const ConfigBase& base);

// Layout migration: when "\TC" is missing, copies the old flat values
// (INSTALL_DIR_TC, Porta, HTTP and the first connection kind present) from
// the installation key into a new "\TC" key and writes the file back.
// Returns an empty text on success (or when there was nothing to do), else
// "Erro ao atualizar Register.\r" + the error in double quotes.
std::string MigraRegistro(Registro& reg, const ConfigBase& base, const std::string& caminhoArquivo);

// Our own settings, logins and installation options. Throws
// ErroConfiguracao naming the line of a value that cannot be used.
ConfigLocal LeConfigLocal(const Registro& reg, const ConfigBase& base);

// A text value: nothing when absent; ErroConfiguracao when it is not text.
std::optional<std::string> LeTexto(const Registro& reg, const std::string& chave, const std::string& nome);

// True when the file holds a password and group or others may read it.
bool SenhaExposta(const std::string& caminhoArquivo, const Registro& reg, const ConfigBase& base);

// "Log" / "Auto" of "\TC" is "1", read afresh from the file; false when the
// file cannot be read.
bool ChaveLigada(const std::string& dirPrograma, const std::string& nome);

}  // namespace kalmoro::host
