// Starts the real kalmoro program on a temporary home and free ports, and
// talks to it as the clients do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <thread>

#include "pasta_temporaria.h"

namespace kalmoro::host {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

// Path of the built program, taken from a build-time macro.
constexpr char kPrograma[] = KALMORO_BINARY_DIR "/src/kalmoro";

// Binds an acceptor to port 0 on loopback so the system picks a port, reads that port back, and
// releases it when the acceptor goes out of scope.
std::uint16_t PortaLivre() {
  asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return a.local_endpoint().port();
}

// Creates the SQLite file with an empty ib_servidor table, so no row has titular set.
void CriaBanco(const std::string& caminho) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(caminho.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db,
               "create table ib_servidor (codigo integer, descricao varchar(100), acesso integer, "
               "porta varchar(10), titular integer)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// One running kalmoro process with its own home; killed if the test leaves
// it running.
class Processo {
 public:
  // Forks, and in the child sets up the environment, sends stdout and stderr to saida.txt and
  // erros.txt inside home, then runs the program. home must end with a separator because file
  // names are appended to it. The parent only records the pid and returns at once.
  Processo(const std::string& home, std::vector<std::string> args = {}, bool servico = false) : home_(home) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("KALMORO_HOME", home.c_str(), 1);
      ::unsetenv("INVOCATION_ID");
      ::unsetenv("NOTIFY_SOCKET");
      // INVOCATION_ID and NOTIFY_SOCKET are cleared just above, so only servico decides whether
      // INVOCATION_ID is present. The service-mode test depends on that.
      if (servico) ::setenv("INVOCATION_ID", "0123456789abcdef", 1);
      ::setenv("KALMORO_ESPERA_DENTRO_MS", "200", 1);
      const std::string saida = home + "saida.txt", erros = home + "erros.txt";
      freopen(saida.c_str(), "w", stdout);
      freopen(erros.c_str(), "w", stderr);
      // execv needs mutable char* pointers. args is a by-value copy owned by this frame, so
      // a.data() stays valid until execv replaces the process. If execv fails, the child ends with
      // status 127 and never runs the parent's test code.
      std::vector<char*> argv{const_cast<char*>(kPrograma)};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(kPrograma, argv.data());
      ::_exit(127);
    }
  }
  // Kills and reaps the child only if it has not been reaped yet; Espera and Escutando set pid_ to
  // -1 once waitpid has collected it.
  ~Processo() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Exit status, or -1 when it did not end within `limite`.
  int Espera(std::chrono::seconds limite = std::chrono::seconds(20)) {
    // Polls with WNOHANG every 20 ms. A normal exit gives its exit status, and death by a signal
    // gives 128 plus the signal number, so SIGKILL (9) reads as 137.
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (std::chrono::steady_clock::now() < fim) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  void Sinal(int s) { ::kill(pid_, s); }

  // Waits until `porta` accepts connections.
  bool Escutando(std::uint16_t porta) {
    // Makes up to 500 tries 20 ms apart, about ten seconds, each with a fresh io_context and
    // socket. If the child has already exited, it returns false at once and marks the child as
    // reaped.
    for (int i = 0; i < 500; ++i) {
      asio::io_context io;
      tcp::socket s(io);
      boost::system::error_code ec;
      s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), porta), ec);
      if (!ec) return true;
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::string home_;
  pid_t pid_ = -1;
};

// Writes a four-byte little-endian length and then the bytes; this is used for strings inside the
// binary message, unlike the big-endian TCP frame length.
std::string Str8(const std::string& s) {
  const auto n = static_cast<std::uint32_t>(s.size());
  return std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                     static_cast<char>(n >> 24)} +
         s;
}

// Four-byte little-endian integer, the same byte order Str8 uses for lengths.
std::string I32(std::int32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

// PesquisaService.Soma(x, y) as a binary message.
std::string PedidoSoma(std::int32_t x, std::int32_t y) {
  // Builds a 28-byte header: the five-character prefix, then 23 zero bytes with byte 12 set to
  // 0x11. The service name, the method name and both arguments follow.
  std::string m = "RO107";
  m += std::string(23, '\0');  // flags, type, reserved, client id
  m[12] = '\x11';
  return m + Str8("PesquisaService") + Str8("Soma") + I32(x) + I32(y);
}

// The Integer result of a SomaResponse, or a text saying what came instead.
std::string ResultadoSoma(const std::string& r) {
  // Checks the header as PedidoSoma builds it: at least 28 bytes and the same prefix. A nonzero
  // byte 6 is reported as an exception message.
  if (r.size() < 28 || r.compare(0, 5, "RO107") != 0) return "not a message";
  if (r[6] != 0) return "exception message";
  size_t pos = 28;
  std::string nomes;
  // Reads two length-prefixed names starting at offset 28. Bounds are checked before every read,
  // so a truncated reply yields "short" instead of reading past the end.
  for (int i = 0; i < 2; ++i) {
    if (pos + 4 > r.size()) return "short";
    const std::uint32_t n =
        static_cast<unsigned char>(r[pos]) | (static_cast<unsigned char>(r[pos + 1]) << 8) |
        (static_cast<unsigned char>(r[pos + 2]) << 16) | (static_cast<unsigned char>(r[pos + 3]) << 24);
    pos += 4;
    if (pos + n > r.size()) return "short";
    nomes += r.substr(pos, n) + " ";
    pos += n;
  }
  if (pos + 4 > r.size()) return "short";
  // The four little-endian bytes after the names are the signed result. For Soma(2, 3), for
  // example, the caller expects "PesquisaService SomaResponse 5".
  const std::int32_t v = static_cast<unsigned char>(r[pos]) | (static_cast<unsigned char>(r[pos + 1]) << 8) |
                         (static_cast<unsigned char>(r[pos + 2]) << 16) |
                         (static_cast<unsigned char>(r[pos + 3]) << 24);
  return nomes + std::to_string(v);
}

// One temporary home holding a database, a Bib.ini and a kalmoro.reg wired to two fresh ports. The
// ports are member initialisers, so they exist before the constructor body writes them into the
// registry.
struct Instalacao {
  teste::PastaTemporaria pasta;
  std::uint16_t tcp = PortaLivre(), http = PortaLivre();

  explicit Instalacao(const std::string& extraTC = "", const std::string& conexao = "") {
    // An empty conexao creates a new database in the folder. Any other value is written as given
    // and no file is created; the failure test uses this to point at a path that does not exist.
    const std::string banco = conexao.empty() ? pasta.dir() + "biblioteca.db" : conexao;
    if (conexao.empty()) CriaBanco(banco);
    // Bib.ini names Central, and the registry key path below ends in Central\\TC; later tests look
    // for the same name on the status page and in the unit file name.
    pasta.Escreve("Bib.ini", "[REGISTRO]\r\nCHAVE=Central\r\n");
    // SenhaBase contains the word segredo so later checks can search every output for it. extraTC
    // goes at the end of the TC key, before the Opcoes subkey.
    pasta.Escreve(
        "kalmoro.reg",
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Central\\TC]\r\n"
        "\"SQLITE\"=\"" +
            banco +
            "\"\r\n"
            "\"Porta\"=\"" +
            std::to_string(tcp) +
            "\"\r\n"
            "\"HTTP\"=\"" +
            std::to_string(http) +
            "\"\r\n"
            "\"Comunica\"=\"0\"\r\n\"Log\"=\"1\"\r\n\"Endereco\"=\"127.0.0.1\"\r\n"
            "\"NomeInstituicao\"=\"Biblioteca <Central>\"\r\n\"SenhaBase\"=\"segredo-do-banco\"\r\n" +
            extraTC +
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Central\\TC\\Opcoes]\r\n"
            "\"Inst_LogEncerramento\"=\"1\"\r\n");
    ::chmod((pasta.dir() + "kalmoro.reg").c_str(), 0600);
  }
};

TEST(ServidorE2E, StartsServesBothPortsAndStopsOnSigterm) {
  Instalacao inst;
  // A leftover trace from an earlier start lets the test check that the program starts
  // Log_Init.txt afresh.
  inst.pasta.Escreve("temp/Log_Init.txt", "trace of an earlier start\r\n");
  Processo p(inst.pasta.dir());
  ASSERT_TRUE(p.Escutando(inst.http)) << inst.pasta.Le("erros.txt");
  ASSERT_TRUE(p.Escutando(inst.tcp));

  // The ports open before the first connection and the timers: wait for the
  // last step of the start-up.
  std::string trace;
  // Rereads the whole file every 20 ms, at most 500 times. The later checks run on whatever was
  // read last, so a timeout shows up as failed expectations with the trace attached.
  for (int i = 0; i < 500 && trace.find("MSG(10) - FORM") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    trace = inst.pasta.Le("temp/Log_Init.txt");
  }
  EXPECT_EQ(trace.find("earlier start"), std::string::npos) << "the trace starts afresh";
  // Each step is written as a title line followed by a "Data: " line, and the first entry must be
  // the registry read.
  EXPECT_EQ(trace.rfind("KalMoro: Lendo registro\r\nData: ", 0), 0u) << trace;
  for (const char* passo :
       {"MSG(1) - DM", "MSG(6) - DM", "MSG(7) - DM", "MSG(11) - DM", "MSG(4) - FORM", "MSG(10) - FORM"}) {
    EXPECT_NE(trace.find(std::string(passo) + "\r\nData: "), std::string::npos) << passo;
  }
  // In the foreground no DPR step appears and the URP error goes to erros.txt; the service-mode
  // test checks the opposite for both.
  EXPECT_EQ(trace.find("DPR"), std::string::npos) << "no service steps in the foreground";
  EXPECT_NE(inst.pasta.Le("erros.txt").find("Erro ao ler o registry: URP connection string.\n"),
            std::string::npos);

  asio::io_context io;
  {  // one call over TCP, framed
    tcp::socket s(io);
    s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), inst.tcp));
    // Frames the request as Rede expects, with a four-byte big-endian length in front of the
    // message.
    const std::string pedido = PedidoSoma(2, 3);
    const auto n = static_cast<std::uint32_t>(pedido.size());
    const std::string quadro = std::string{static_cast<char>(n >> 24), static_cast<char>(n >> 16),
                                           static_cast<char>(n >> 8), static_cast<char>(n)} +
                               pedido;
    asio::write(s, asio::buffer(quadro));
    unsigned char cab[4];
    asio::read(s, asio::buffer(cab));
    // Reads the reply header, then exactly as many bytes as the header announces.
    std::string resposta((std::size_t{cab[0]} << 24) | (cab[1] << 16) | (cab[2] << 8) | cab[3], '\0');
    asio::read(s, asio::buffer(resposta));
    EXPECT_EQ(ResultadoSoma(resposta), "PesquisaService SomaResponse 5");
  }
  {  // the same call over HTTP, then the status page on the kept connection
    tcp::socket s(io);
    s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), inst.http));
    boost::beast::flat_buffer buffer;
    // The target uses upper case and a query string, both of which the route accepts. The same
    // connection is kept for the GET that follows.
    http::request<http::string_body> req{http::verb::post, "/BIN?1702", 11};
    req.set(http::field::host, "127.0.0.1");
    req.body() = PedidoSoma(40, 2);
    req.prepare_payload();
    http::write(s, req);
    http::response<http::string_body> res;
    http::read(s, buffer, res);
    EXPECT_EQ(res.result_int(), 200u);
    EXPECT_EQ(ResultadoSoma(res.body()), "PesquisaService SomaResponse 42");

    http::request<http::empty_body> get{http::verb::get, "/", 11};
    get.set(http::field::host, "127.0.0.1");
    http::write(s, get);
    http::response<http::string_body> pagina;
    http::read(s, buffer, pagina);
    EXPECT_EQ(pagina.result_int(), 200u);
    // The institution name from the registry must appear HTML-escaped and the key name from
    // Bib.ini must appear in a table cell. A size in KB must be present, and the database password
    // must never appear.
    EXPECT_NE(pagina.body().find("Biblioteca &lt;Central&gt;"), std::string::npos) << pagina.body();
    EXPECT_NE(pagina.body().find("<td>Central</td>"), std::string::npos);
    EXPECT_NE(pagina.body().find("KB"), std::string::npos);
    EXPECT_EQ(pagina.body().find("segredo"), std::string::npos) << "no secret on the status page";
  }

  // SIGTERM must end the process with status 0.
  p.Sinal(SIGTERM);
  EXPECT_EQ(p.Espera(), 0);
  // The daily log name is built from today's local date in the LOG1_yymmdd.log form; the lambda
  // runs once to produce it.
  const std::string diario = inst.pasta.Le("temp/" + [] {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char nome[32];
    std::strftime(nome, sizeof nome, "LOG1_%y%m%d.log", &tm);
    return std::string(nome);
  }());
  // The start and stop entries both end in CRLF; the loop below checks that no output file holds
  // the password.
  EXPECT_NE(diario.find("Iniciou o servidor\r\n"), std::string::npos) << diario;
  EXPECT_NE(diario.find("Finalizou o servidor\r\n"), std::string::npos) << diario;
  for (const char* arquivo : {"temp/Log_Init.txt", "erros.txt", "saida.txt"}) {
    EXPECT_EQ(inst.pasta.Le(arquivo).find("segredo"), std::string::npos) << arquivo;
  }
}

TEST(ServidorE2E, SecondInstanceWarnsAndRunsWithoutItsPorts) {
  Instalacao primeira;
  Processo a(primeira.pasta.dir());
  ASSERT_TRUE(a.Escutando(primeira.http)) << primeira.pasta.Le("erros.txt");

  // Same ports, another home.
  teste::PastaTemporaria segunda;
  // The second home copies the first one's files, so it asks for the same ports. Its registry file
  // is left readable by others (0644) to trigger the password warning.
  segunda.Escreve("Bib.ini", primeira.pasta.Le("Bib.ini"));
  std::string reg = primeira.pasta.Le("kalmoro.reg");
  segunda.Escreve("kalmoro.reg", reg);
  ::chmod((segunda.dir() + "kalmoro.reg").c_str(), 0644);
  Processo b(segunda.dir());
  std::string erros;
  // Waits for the HTTP start-up error, the last message expected. It then checks for the
  // other-instance warning, both port errors and the permission warning.
  for (int i = 0; i < 500 && erros.find("servidor HTTP (0)") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    erros = segunda.Le("erros.txt");
  }
  EXPECT_NE(erros.find("O servidor do terminal de consultas já está sendo executado!\nHá "),
            std::string::npos)
      << erros;
  EXPECT_NE(erros.find("Ocorreu um erro ao iniciar o servidor TCP (0).\nErro: "), std::string::npos) << erros;
  EXPECT_NE(erros.find("Ocorreu um erro ao iniciar o servidor HTTP (0).\nErro: "), std::string::npos)
      << erros;
  EXPECT_NE(erros.find("contém senhas e pode ser lido por outros usuários"), std::string::npos) << erros;
  // "-Dentro" skips the check for other instances.
  teste::PastaTemporaria terceira;
  terceira.Escreve("Bib.ini", primeira.pasta.Le("Bib.ini"));
  terceira.Escreve("kalmoro.reg", reg);
  ::chmod((terceira.dir() + "kalmoro.reg").c_str(), 0600);
  // The third copy runs with -Dentro, which skips the other-instance check. The ports are still
  // taken, so its HTTP error still appears.
  Processo c(terceira.dir(), {"-Dentro"});
  std::string errosC;
  for (int i = 0; i < 500 && errosC.find("servidor HTTP (0)") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    errosC = terceira.Le("erros.txt");
  }
  EXPECT_NE(errosC.find("servidor HTTP (0)"), std::string::npos) << errosC;
  EXPECT_EQ(errosC.find("já está sendo executado"), std::string::npos) << errosC;
  c.Sinal(SIGTERM);
  EXPECT_EQ(c.Espera(), 0);
  // SIGINT must also end the process with status 0.
  b.Sinal(SIGINT);
  EXPECT_EQ(b.Espera(), 0);
  a.Sinal(SIGTERM);
  EXPECT_EQ(a.Espera(), 0);
}

// Under systemd the message-box texts go to the trace only, and the service
// steps are traced.
TEST(ServidorE2E, ServiceModeTracesTheServiceStepsAndTheMessages) {
  Instalacao inst;
  Processo p(inst.pasta.dir(), {}, true);
  ASSERT_TRUE(p.Escutando(inst.http)) << inst.pasta.Le("erros.txt");
  std::string trace;
  for (int i = 0; i < 500 && trace.find("MSG(8) - DPR") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    trace = inst.pasta.Le("temp/Log_Init.txt");
  }
  // anterior holds the previous step's position, so each step must appear at or after it, in the
  // listed order.
  size_t anterior = 0;
  for (const char* passo :
       {"MSG(1) - DPR", "MSG(3) - DPR", "MSG(4) - DPR", "MSG(5) - DPR", "MSG(1) - DM", "MSG(13) - DM",
        "MSG(6) - DPR", "MSG(1) - FORM", "MSG(10) - FORM", "MSG(7) - DPR", "MSG(8) - DPR"}) {
    // This step is not searched for. Instead, the integration entry must hold the URP error and
    // the message that integration actions cannot run, with a bare \r inside the text.
    if (std::string(passo) == "MSG(13) - DM") {
      // No "\URP": the integration message takes the place of steps 12 and 13.
      const auto urp = trace.find("KalMoro: Integração Lyceum\r\nData: ");
      ASSERT_NE(urp, std::string::npos) << trace;
      EXPECT_NE(
          trace.find("Erro: Erro ao ler o registry: URP connection string.\rNão será possível executar ações "
                     "da integração.\r\n",
                     urp),
          std::string::npos);
      continue;
    }
    const auto pos = trace.find(std::string(passo) + "\r\nData: ");
    ASSERT_NE(pos, std::string::npos) << passo << "\n" << trace;
    EXPECT_GE(pos, anterior) << passo;
    anterior = pos;
  }
  // In service mode the URP error goes to the trace only.
  EXPECT_EQ(inst.pasta.Le("erros.txt").find("URP connection string"), std::string::npos);
  p.Sinal(SIGTERM);
  EXPECT_EQ(p.Espera(), 0);
  // MSG(9) - DPR is checked only after the stop signal, once the process has ended.
  EXPECT_NE(inst.pasta.Le("temp/Log_Init.txt").find("MSG(9) - DPR\r\nData: "), std::string::npos);
}

TEST(ServidorE2E, FailuresEndWithANonZeroStatusAndAClearMessage) {
  struct Caso {
    const char* nome;
    std::string reg;  // replaces kalmoro.reg when not empty
    std::string conexao;
    std::string esperado;
  };
  // Each case must end the process with status 1 and leave the given text in erros.txt. The cases
  // are a database path that does not exist, a registry file cut off inside a key name, and a
  // registry whose TC key uses ODAC.
  const std::vector<Caso> casos = {
      {"database missing", "", "/nao/existe/biblioteca.db", "Não foi possível iniciar o servidor."},
      {"malformed registry", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\r\n", "",
       "kalmoro.reg, linha 2: falta \"]\""},
      {"refused kind",
       "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Central\\TC]\r\n\"ODAC\"=\"orcl\"\r\n"
       "\"Porta\"=\"1\"\r\n\"HTTP\"=\"2\"\r\n",
       "", "a conexão \"ODAC\" não está disponível"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // With a non-empty conexao no database file is created; a non-empty reg replaces the
    // kalmoro.reg written by Instalacao before the program starts.
    Instalacao inst("", caso.conexao);
    if (!caso.reg.empty()) inst.pasta.Escreve("kalmoro.reg", caso.reg);
    Processo p(inst.pasta.dir());
    EXPECT_EQ(p.Espera(), 1);
    const std::string erros = inst.pasta.Le("erros.txt");
    EXPECT_NE(erros.find(caso.esperado), std::string::npos) << erros;
  }
}

TEST(ServidorE2E, InstallWritesTheUnitAndKeepsTheTrace) {
  Instalacao inst;
  inst.pasta.Escreve("temp/Log_Init.txt", "earlier\r\n");
  // The unit folder is passed through KALMORO_SYSTEMD_DIR, set in the test process so the forked
  // child inherits it. It is unset at the end so other tests do not see it.
  const std::string unidades = inst.pasta.dir() + "unidades";
  std::filesystem::create_directories(unidades);
  ::setenv("KALMORO_SYSTEMD_DIR", unidades.c_str(), 1);
  {
    // /INSTALL must exit 0 and write Kalmoro_Central.service. It appends to the trace, so the
    // earlier contents stay at its start.
    Processo p(inst.pasta.dir(), {"/INSTALL"});
    EXPECT_EQ(p.Espera(), 0) << inst.pasta.Le("erros.txt");
  }
  EXPECT_TRUE(std::filesystem::exists(unidades + "/Kalmoro_Central.service"));
  const std::string trace = inst.pasta.Le("temp/Log_Init.txt");
  EXPECT_EQ(trace.rfind("earlier\r\n", 0), 0u);
  EXPECT_NE(trace.find("MSG(9) - DPR"), std::string::npos);
  {
    // Lower-case -uninstall must remove the unit again.
    Processo p(inst.pasta.dir(), {"-uninstall"});
    EXPECT_EQ(p.Espera(), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(unidades + "/Kalmoro_Central.service"));
  ::unsetenv("KALMORO_SYSTEMD_DIR");
}

}  // namespace
}  // namespace kalmoro::host
