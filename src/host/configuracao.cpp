/*
 * Turns "Bib.ini" and the registry file into configuration structs. LeConfigBase comes first,
 * because every other reader finds its keys through the ConfigBase paths built from CHAVE and
 * TService. MigraRegistro may then copy the old flat values into "\TC", and LeConfigLocal
 * validates each "\TC" value and maps the entries of "\TC\Opcoes" onto OpcoesInstalacao fields
 * through a table of member pointers. Errors carry the file name and the line of the offending
 * value, or 0 when the value is absent.
 */
#include "host/configuracao.h"

#include <sys/stat.h>

#include <boost/asio/ip/address.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <variant>

#include "host/bib_ini.h"
#include "host/erro_configuracao.h"
#include "host/redes_permitidas.h"

namespace kalmoro::host {
namespace {

constexpr char kHklm[] = "HKEY_LOCAL_MACHINE";
constexpr char kHkcu[] = "HKEY_CURRENT_USER";
constexpr char kNorda[] = "\\SOFTWARE\\Norda\\";

std::string Apara(const std::string& s) {
  const auto ini = s.find_first_not_of(" \t");
  if (ini == std::string::npos) return "";
  return s.substr(ini, s.find_last_not_of(" \t") - ini + 1);
}

// At most 18 digits keeps std::stoll from overflowing, since the largest int64 has 19. Empty text
// is rejected.
bool Numero(const std::string& s) {
  return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
}

using CampoOpcao = std::variant<bool data::OpcoesInstalacao::*, int data::OpcoesInstalacao::*,
                                std::string data::OpcoesInstalacao::*>;

const std::map<std::string, CampoOpcao>& CamposOpcao() {
  using O = data::OpcoesInstalacao;
  // Keys are lowercase and carry the "inst_" prefix. The lookup lowercases the registry name, so
  // "Inst_Tulm" matches. The static table is built once, on first use.
  static const std::map<std::string, CampoOpcao> campos = {
      {"inst_aceitaremissiva", &O::AceitaRemissiva},
      {"inst_autenticacaoexterna", &O::AutenticacaoExterna},
      {"inst_buscaespecifica", &O::BuscaEspecifica},
      {"inst_codusunumerico", &O::CodUsuNumerico},
      {"inst_codigoexemplar", &O::CodigoExemplar},
      {"inst_colunacampoopcional", &O::ColunaCampoOpcional},
      {"inst_colunatabelaopcional", &O::ColunaTabelaOpcional},
      {"inst_complementoprimeiro", &O::ComplementoPrimeiro},
      {"inst_concluidosembloqueio", &O::ConcluidoSemBloqueio},
      {"inst_copiaocultaretorno", &O::CopiaOcultaRetorno},
      {"inst_dadospessoaislyceum", &O::DadosPessoaisLyceum},
      {"inst_datapublicacao", &O::DataPublicacao},
      {"inst_edicaosemabreviatura", &O::EdicaoSemAbreviatura},
      {"inst_emailcom", &O::EmailCom},
      {"inst_entidadestipograficas", &O::EntidadesTipograficas},
      {"inst_entradasemetal", &O::EntradaSemEtAl},
      {"inst_enviomapi", &O::EnvioMAPI},
      {"inst_filtrolocalizacao", &O::FiltroLocalizacao},
      {"inst_hintrule", &O::HintRule},
      {"inst_linhaandar", &O::LinhaAndar},
      {"inst_logencerramento", &O::LogEncerramento},
      {"inst_logintabela", &O::LoginTabela},
      {"inst_msgrenovacaounica", &O::MsgRenovacaoUnica},
      {"inst_msgreservaindisponivel", &O::MsgReservaIndisponivel},
      {"inst_multaempontos", &O::MultaEmPontos},
      {"inst_multanaobloqueia", &O::MultaNaoBloqueia},
      {"inst_omitefuncao2", &O::OmiteFuncao2},
      {"inst_outrasinfprimeiro", &O::OutrasInfPrimeiro},
      {"inst_outrasinfprimeiroficha", &O::OutrasInfPrimeiroFicha},
      {"inst_palavracurta", &O::PalavraCurta},
      {"inst_poolreduzido", &O::PoolReduzido},
      {"inst_prefixoaviso", &O::PrefixoAviso},
      {"inst_refbibsemnegrito", &O::RefBibSemNegrito},
      {"inst_reservasemcomplemento", &O::ReservaSemComplemento},
      {"inst_rotulomidias", &O::RotuloMidias},
      {"inst_senhaaleatoria", &O::SenhaAleatoria},
      {"inst_senhapelorm", &O::SenhaPeloRM},
      {"inst_serievolsemabrev", &O::SerieVolSemAbrev},
      {"inst_subcampolongo", &O::SubcampoLongo},
      {"inst_tulm", &O::Tulm},
      {"inst_vencimentosexta", &O::VencimentoSexta},
  };
  return campos;
}

}  // namespace

std::string ConfigBase::ChaveInstalacao() const {
  // Always under HKEY_LOCAL_MACHINE whatever TService says, unlike ChaveRaiz: with CHAVE
  // "Biblioteca" this gives "HKEY_LOCAL_MACHINE\SOFTWARE\Norda\Biblioteca".
  return std::string(kHklm) + kNorda + chave;
}
std::string ConfigBase::Raiz() const {
  return tService ? kHkcu : kHklm;
}
std::string ConfigBase::ChaveRaiz() const {
  return Raiz() + kNorda + chave;
}
std::string ConfigBase::ChaveTC() const {
  return ChaveRaiz() + "\\TC";
}
std::string ConfigBase::ChaveOpcoes() const {
  return ChaveTC() + "\\Opcoes";
}
std::string ConfigBase::ChaveURP() const {
  return ChaveRaiz() + "\\URP";
}
std::string ConfigBase::ChaveIntegracao() const {
  return ChaveRaiz() + "\\Integracao";
}
std::string ConfigBase::ChaveIntegracaoHklm() const {
  return ChaveInstalacao() + "\\Integracao";
}
std::string ConfigBase::ChaveOracle() const {
  return ChaveInstalacao() + "\\Oracle";
}
std::string ConfigBase::ChaveZefira() const {
  // ZEFIRA is a fixed key name that ignores CHAVE, while the hive still follows TService.
  return Raiz() + kNorda + "ZEFIRA";
}

Registro LeRegistro(const std::string& dirPrograma) {
  // The file name is appended directly, so dirPrograma must end with a separator: "/opt/k/" gives
  // "/opt/k/kalmoro.reg".
  return Registro::LeArquivo(dirPrograma + kArquivoRegistro);
}

std::optional<std::string> LeTexto(const Registro& reg, const std::string& chave, const std::string& nome) {
  const ValorRegistro* v = reg.Valor(chave, nome);
  if (!v) return std::nullopt;
  // A value that is present but not text is an error, not treated as absent.
  if (!v->ehTexto) {
    throw ErroConfiguracao(reg.nome(), v->linha,
                           "o valor \"" + nome + "\" deve ser um texto (\"Nome\"=\"texto\")");
  }
  return v->texto;
}

ConfigBase LeConfigBase(const std::string& dirPrograma, const Registro& reg) {
  ConfigBase base;
  base.chave = LeChaveBibIni(dirPrograma + kArquivoBibIni);
  base.dirInstalacao = LeTexto(reg, base.ChaveInstalacao(), "INSTALL_DIR").value_or("");
  // Only the exact text "1" switches the hive. The value is not trimmed here, so " 1" counts as
  // off.
  base.tService = LeTexto(reg, base.ChaveInstalacao(), "TService").value_or("") == "1";
  const std::string ts = Apara(LeTexto(reg, base.ChaveOracle(), "TS_TEMP").value_or(""));
  // The leading space lets the result be appended straight after other SQL text.
  base.tablespaceTemp = ts.empty() ? "" : " TABLESPACE " + ts;
  return base;
}

std::string CriaPastaTrabalho(const ConfigBase& base) {
  // With no INSTALL_DIR there is nothing to create and no message.
  if (base.dirInstalacao.empty()) return "";
  std::string dir = base.dirInstalacao;
  // Adds exactly one separator: "/srv/bib" and "/srv/bib/" both give "/srv/bib/temp".
  if (dir.back() != '/') dir += '/';
  dir += "temp";
  std::error_code ec;
  // A Windows path carried over from an old installation is not a folder here.
  if (base.dirInstalacao[0] != '/' ||
      (!std::filesystem::is_directory(dir, ec) && !std::filesystem::create_directories(dir, ec))) {
    // '\r' separates the message from the path it shows.
    return "Não foi possível criar o diretório temporário para trabalho\r" + dir;
  }
  return "";
}

std::string MigraRegistro(Registro& reg, const ConfigBase& base, const std::string& caminhoArquivo) {
  // An existing "\TC" means the layout is already current, and the file is left untouched.
  if (reg.ExisteChave(base.ChaveTC())) return "";
  try {
    const std::string antiga = base.ChaveRaiz();
    std::vector<std::pair<std::string, std::string>> valores;
    for (const char* nome : {"INSTALL_DIR_TC", "Porta", "HTTP"}) {
      if (auto v = LeTexto(reg, antiga, nome)) valores.emplace_back(nome, *v);
    }
    // Only the first kind found, in this list order, is copied: with both IBX and PG present, only
    // IBX moves.
    for (const char* tipo : {"ADO", "IBX", "ODAC", "PG", "SQLITE"}) {
      if (auto v = LeTexto(reg, antiga, tipo)) {
        valores.emplace_back(tipo, *v);
        break;
      }
    }
    // Nothing of the old layout: nothing to copy, and the file stays as it is.
    if (valores.empty()) return "";
    reg.AcrescentaChave(base.ChaveTC(), valores);
    reg.Grava(caminhoArquivo);
    return "";
  } catch (const std::exception& e) {
    return std::string("Erro ao atualizar Register.\r\"") + e.what() + "\"";
  }
}

ConfigLocal LeConfigLocal(const Registro& reg, const ConfigBase& base) {
  ConfigLocal c;
  const std::string tc = base.ChaveTC();
  // Absent values read as empty text, and the checks below treat empty as "keep the default".
  auto texto = [&](const char* nome) { return LeTexto(reg, tc, nome).value_or(""); };
  auto erro = [&](const char* nome, const std::string& problema) {
    // Looked up again only to find the line for the message.
    const ValorRegistro* v = reg.Valor(tc, nome);
    return ErroConfiguracao(reg.nome(), v ? v->linha : 0, "\"" + std::string(nome) + "\": " + problema);
  };

  c.usuBase = texto("UsuBase");
  c.senhaBase = texto("SenhaBase");
  c.usuAux = texto("UsuAux");
  c.senhaAux = texto("SenhaAux");
  c.usuURP = texto("UsuURP");
  c.senhaURP = texto("SenhaURP");
  c.nomeInstituicao = texto("NomeInstituicao");

  c.endereco = Apara(texto("Endereco"));
  if (!c.endereco.empty()) {
    boost::system::error_code ec;
    // Accepts IPv4 or IPv6 text and keeps the trimmed form.
    boost::asio::ip::make_address(c.endereco, ec);
    if (ec) throw erro("Endereco", "\"" + c.endereco + "\" não é um endereço IP");
  }
  c.redesPermitidas = texto("RedesPermitidas");
  try {
    // Parsed only to validate it: the parsed result is discarded and the raw text is kept.
    RedesPermitidas::Interpreta(c.redesPermitidas);
  } catch (const std::exception& e) {
    throw erro("RedesPermitidas", e.what());
  }
  if (const std::string t = Apara(texto("Trabalhadores")); !t.empty()) {
    // Numero runs first so std::stoll never throws: "0", "1001" and "12x" are all rejected.
    if (!Numero(t) || std::stoll(t) < 1 || std::stoll(t) > 1000) {
      throw erro("Trabalhadores", "\"" + t + "\" não é um número entre 1 e 1000");
    }
    c.trabalhadores = static_cast<int>(std::stoll(t));
  }
  c.fusoHorario = Apara(texto("FusoHorario"));
  if (!c.fusoHorario.empty()) {
    std::error_code ec;
    // ".." is rejected so the name cannot leave the zoneinfo directory. The name must then be a
    // regular file there, such as "America/Sao_Paulo".
    if (c.fusoHorario.find("..") != std::string::npos ||
        !std::filesystem::is_regular_file("/usr/share/zoneinfo/" + c.fusoHorario, ec)) {
      throw erro("FusoHorario", "fuso horário desconhecido \"" + c.fusoHorario + "\"");
    }
  }
  if (const std::string t = Apara(texto("TamanhoMaximoMensagem")); !t.empty()) {
    // The upper bound 0xFFFFFFFF equals the 4294967295 the message states.
    if (!Numero(t) || std::stoll(t) < 1024 || std::stoll(t) > 0xFFFFFFFFLL) {
      throw erro("TamanhoMaximoMensagem", "\"" + t + "\" não é um tamanho em bytes entre 1024 e 4294967295");
    }
    c.tamanhoMaximoMensagem = static_cast<std::size_t>(std::stoll(t));
  }
  if (const std::string t = Apara(texto("OrdemDeclaracao")); !t.empty()) {
    // Only exactly "0" or "1" is accepted, after trimming.
    if (t != "0" && t != "1") throw erro("OrdemDeclaracao", "use \"0\" ou \"1\"");
    c.ordemDeclaracao = t == "1";
  }
  if (const std::string t = Apara(texto("PermiteExecuteSQL")); !t.empty()) {
    if (t != "0" && t != "1") throw erro("PermiteExecuteSQL", "use \"0\" ou \"1\"");
    c.permiteExecuteSQL = t == "1";
  }

  // Every value under "\TC\Opcoes" must be a known option and must be text. An unknown name stops
  // start-up rather than being ignored.
  for (const ValorRegistro& v : reg.Valores(base.ChaveOpcoes())) {
    const auto campo = CamposOpcao().find(Minusculas(v.nome));
    if (campo == CamposOpcao().end()) {
      throw ErroConfiguracao(reg.nome(), v.linha, "opção de instalação desconhecida \"" + v.nome + "\"");
    }
    if (!v.ehTexto) {
      throw ErroConfiguracao(reg.nome(), v.linha,
                             "o valor \"" + v.nome + "\" deve ser um texto (\"Nome\"=\"texto\")");
    }
    const std::string t = Apara(v.texto);
    // std::visit calls the lambda with the member pointer of the matching type, so one block
    // handles bool, int and string fields.
    std::visit(
        [&](auto membro) {
          using Tipo = std::remove_reference_t<decltype(c.opcoes.*membro)>;
          if constexpr (std::is_same_v<Tipo, bool>) {
            // Empty text is accepted here and means false.
            if (t != "0" && t != "1" && !t.empty()) {
              throw ErroConfiguracao(reg.nome(), v.linha, "\"" + v.nome + "\": use \"0\" ou \"1\"");
            }
            c.opcoes.*membro = t == "1";
          } else if constexpr (std::is_same_v<Tipo, int>) {
            // At most 6 digits keeps std::stoi within int. Empty text gives 0.
            if (!t.empty() && (!Numero(t) || t.size() > 6)) {
              throw ErroConfiguracao(reg.nome(), v.linha,
                                     "\"" + v.nome + "\": \"" + t + "\" não é um número");
            }
            c.opcoes.*membro = t.empty() ? 0 : std::stoi(t);
          } else {
            // String options keep the untrimmed text, unlike bool and int options, which are
            // checked on the trimmed text.
            c.opcoes.*membro = v.texto;
          }
        },
        campo->second);
  }
  return c;
}

bool SenhaExposta(const std::string& caminhoArquivo, const Registro& reg, const ConfigBase& base) {
  bool temSenha = false;
  for (const char* nome : {"SenhaBase", "SenhaAux", "SenhaURP"}) {
    const ValorRegistro* v = reg.Valor(base.ChaveTC(), nome);
    // A password counts only when its value exists and is not empty.
    temSenha = temSenha || (v && !v->texto.empty());
  }
  // A libpq connection text may carry its own password.
  for (const char* nome : {"PG"}) {
    const ValorRegistro* v = reg.Valor(base.ChaveTC(), nome);
    // "password" is searched for case-insensitively anywhere in the PG text.
    temSenha = temSenha || (v && Minusculas(v->texto).find("password") != std::string::npos);
  }
  if (!temSenha) return false;
  struct stat info {};
  // A file that cannot be stat'ed is reported as not exposed.
  if (::stat(caminhoArquivo.c_str(), &info) != 0) return false;
  // Only the group and other read bits matter: mode 0640 gives true, 0600 gives false.
  return (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

bool ChaveLigada(const std::string& dirPrograma, const std::string& nome) {
  try {
    const Registro reg = LeRegistro(dirPrograma);
    const ConfigBase base = LeConfigBase(dirPrograma, reg);
    // The file is read again on each call, and any exception gives false.
    return LeTexto(reg, base.ChaveTC(), nome).value_or("") == "1";
  } catch (...) {
    return false;
  }
}

}  // namespace kalmoro::host
