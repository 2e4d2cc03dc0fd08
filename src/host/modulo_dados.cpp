/*
 * Builds the data module from the settings file in numbered steps and traces each one as "MSG(n) -
 * DM". A failure in the connection lookup, the ports or the connection kind shows a message and
 * returns early with completo false. Failures to open a listener, to load ServidorTitular or to
 * read the URP connection are reported, and the remaining steps still run. The listeners are
 * opened through the Rede passed in, and the database and SQL dialect are configured through the
 * data layer.
 */
#include "host/modulo_dados.h"

#include "data/dialect.h"
#include "host/erro_configuracao.h"
#include "host/mensagens.h"
#include "host/servidor_titular.h"

namespace kalmoro::host {
namespace {

std::string DM(int passo) {
  return "MSG(" + std::to_string(passo) + ") - DM";
}

// A port: decimal 1-65535. Throws ErroConfiguracao with the file's line.
std::uint16_t LePorta(const Registro& reg, const std::string& chave, const std::string& nome) {
  const auto texto = LeTexto(reg, chave, nome);
  if (!texto)
    throw ErroConfiguracao(reg.nome(), 0, "falta o valor \"" + nome + "\" na chave [" + chave + "]");
  const ValorRegistro* v = reg.Valor(chave, nome);
  const std::string& t = *texto;
  // Five digits at most means stoi cannot overflow; "08080" passes as 8080, while "0" and "70000"
  // fail the range check.
  if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(t) < 1 || std::stoi(t) > 65535) {
    throw ErroConfiguracao(reg.nome(), v->linha,
                           "\"" + nome + "\" = \"" + t + "\" não é um número de porta válido");
  }
  return static_cast<std::uint16_t>(std::stoi(t));
}

// "Comunica": 0 when missing or not a number.
int LeComunica(const Registro& reg, const std::string& chave) {
  std::string t;
  try {
    t = LeTexto(reg, chave, "Comunica").value_or("");
  } catch (const ErroConfiguracao&) {
    return 0;
  }
  // Nine characters at most, sign included, always fit in an int; a lone "+" or "-" is refused by
  // the digit check below.
  if (t.empty() || t.size() > 9) return 0;
  size_t ini = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (ini == t.size() || t.find_first_not_of("0123456789", ini) != std::string::npos) return 0;
  return std::stoi(t);
}

std::string ComLogin(const std::string& conexao, const std::string& usuario, const std::string& senha) {
  // The login is appended to the text as given, e.g. "Host=x;" with u and p gives
  // "Host=x;UserID=u;Password=p;".
  return conexao + "UserID=" + usuario + ";Password=" + senha + ";";
}

}  // namespace

ModuloDados CriaModuloDados(const Registro& reg, const ConfigBase& base, const ConfigLocal& local,
                            Rede& rede) {
  ModuloDados m;
  const std::string tc = base.ChaveTC();

  // 1.
  LogInit(DM(1));
  data::AplicaLimitesPool(m.banco, local.opcoes.PoolReduzido);
  m.indiceConexao = data::kIndiceADO;
  LogInit(DM(2));
  LogInit(DM(3));

  // 2. The first kind with a value is the main connection.
  std::string conexao;
  try {
    for (int i = 0; i < static_cast<int>(std::size(kTiposConexao)); ++i) {
      // Set before each read, so when no kind has a value the index ends on the last kind and
      // conexao stays empty.
      m.indiceConexao = i;
      conexao = LeTexto(reg, tc, kTiposConexao[i]).value_or("");
      LogInit(DM(4));
      if (!conexao.empty()) break;
    }
  } catch (const std::exception& e) {
    Mostra("Erro ao ler o registry: connection string");
    LogInit(DM(4), "", e.what());
    return m;
  }

  // 3.
  if (!conexao.empty()) {
    m.tipoConexao = kTiposConexao[m.indiceConexao];
    // Only PG and SQLite fill banco; for the other kinds only tipoConexao is set, and they are
    // refused below.
    if (m.indiceConexao == data::kIndicePG) {
      m.banco.motor = data::Motor::PostgreSQL;
      m.banco.conexao = conexao;
      m.banco.usuario = local.usuBase;
      m.banco.senha = local.senhaBase;
    } else if (m.indiceConexao == data::kIndiceSQLite) {
      m.banco.motor = data::Motor::SQLite;
      m.banco.conexao = conexao;
    }
  }

  // 4. Ports are checked before the connection, so their message wins.
  try {
    m.porta = LePorta(reg, tc, "Porta");
    m.portaHttp = LePorta(reg, tc, "HTTP");
    LogInit(DM(5));
  } catch (const std::exception& e) {
    Mostra("Erro ao ler o registry: Porta");
    // In service mode the first Mostra already goes to the trace, so the detail is shown only in
    // the foreground; it is also traced just below.
    if (!ModoServico()) Mostra(e.what());
    LogInit(DM(5), "", e.what());
    return m;
  }
  if (conexao.empty()) {
    Mostra("Erro ao ler o registry. Não foi possível iniciar o servidor.");
    return m;
  }
  if (m.indiceConexao < data::kIndicePG) {
    Mostra("Erro ao ler o registry: a conexão \"" + m.tipoConexao +
           "\" não está disponível neste servidor. Use \"PG\" (PostgreSQL) ou \"SQLITE\".");
    return m;
  }
  data::ConfiguraBanco(m.banco);

  // 5. and 6. A listener that cannot open is reported; the server goes on.
  m.comunica = LeComunica(reg, tc);
  // Only "Comunica" 0 or 1 opens the listeners; any other value skips both while the steps are
  // still traced as passed.
  const bool abre = m.comunica == 0 || m.comunica == 1;
  const std::string par = std::to_string(m.comunica);
  try {
    if (abre) rede.AbreTcp(m.comunica, static_cast<std::uint16_t>(m.porta));
    LogInit(DM(6));
  } catch (const std::exception& e) {
    Mostra("Ocorreu um erro ao iniciar o servidor TCP (" + par + ").\rErro: " + e.what());
    LogInit(DM(6), "", e.what());
  }
  try {
    if (abre) rede.AbreHttp(m.comunica, static_cast<std::uint16_t>(m.portaHttp));
    LogInit(DM(7));
  } catch (const std::exception& e) {
    Mostra("Ocorreu um erro ao iniciar o servidor HTTP (" + par + ").\rErro: " + e.what());
    LogInit(DM(7), "", e.what());
  }

  // 7. The database may not be reachable yet; the first connection of the
  // main window reports that. ServidorTitular stays unset meanwhile.
  try {
    CarregaServidorTitular();
    LogInit(DM(8));
  } catch (const std::exception& e) {
    LogInit(DM(8), "", e.what());
  }

  // 8.
  data::ConfiguraDialeto(m.indiceConexao);
  LogInit(DM(9));
  LogInit(DM(10));

  // 9.
  std::string urp;
  try {
    urp = LeTexto(reg, base.ChaveURP(), "URP").value_or("");
  } catch (const std::exception&) {
    urp.clear();
  }
  LogInit(DM(11));
  if (!urp.empty()) {
    LogInit(DM(12));
    m.conexaoURP = ComLogin(urp, local.usuURP, local.senhaURP);
    LogInit(DM(13));
    m.integracaoConfigurada = true;
  } else {
    // A missing URP connection leaves the integration off but still lets the creation count as
    // complete.
    Mostra("Erro ao ler o registry: URP connection string.\rNão será possível executar ações da integração.",
           "Integração Lyceum");
  }
  m.completo = true;
  return m;
}

}  // namespace kalmoro::host
