/*
 * Tests the host settings path that turns a registry export file, kalmoro.reg, into a base
 * configuration, a migrated \TC key, local settings and a data module with TCP and HTTP listeners.
 * Cria runs these steps in a fixed order: LeRegistro, LeConfigBase, CriaPastaTrabalho,
 * MigraRegistro, LeConfigLocal, then CriaModuloDados with a Rede. It then reads temp/Log_Init.txt
 * back as the message trace. Free ports come from binding port 0 on loopback and replace
 * placeholders in the registry text. Other tests check ErroConfiguracao messages, migration of a
 * flat layout into \TC, option parsing and detection of a password in a file others can read.
 */
#include "host/configuracao.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "host/erro_configuracao.h"
#include "host/mensagens.h"
#include "host/modulo_dados.h"
#include "pasta_temporaria.h"

namespace kalmoro::host {
namespace {

using boost::asio::ip::tcp;

// Binding to port 0 lets the system pick a free port. The acceptor closes on return, so the port
// is free again but another process could take it before the test uses it.
std::uint16_t PortaLivre() {
  boost::asio::io_context io;
  tcp::acceptor a(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  return a.local_endpoint().port();
}

// Replaces every occurrence of de with para. The search resumes after the inserted text, so a para
// that contains de is not replaced again. For example, Substitui("@T@T", "@T", "1") gives "11".
std::string Substitui(std::string s, const std::string& de, const std::string& para) {
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
    s.replace(p, de.size(), para);
  return s;
}

// Holds what Cria observes: the data module, the base configuration, the trace text and whether
// each listener got a nonzero port.
struct Resultado {
  ModuloDados modulo;
  ConfigBase base;
  std::string trace;
  bool tcpAberto = false, httpAberto = false;
};

// Runs the whole settings path (base configuration, migration, our own
// settings, data module creation) on a registry file, in service mode so that
// every message lands in the trace.
Resultado Cria(const teste::PastaTemporaria& pasta, const std::string& reg) {
  // The registry file must exist before LeRegistro reads the folder.
  pasta.Escreve("kalmoro.reg", reg);
  DefineModoServico(true);
  Resultado r;
  Registro registro = LeRegistro(pasta.dir());
  r.base = LeConfigBase(pasta.dir(), registro);
  // Both calls return an empty string on success and an error message otherwise.
  EXPECT_EQ(CriaPastaTrabalho(r.base), "");
  EXPECT_EQ(MigraRegistro(registro, r.base, pasta.dir() + kArquivoRegistro), "");
  const ConfigLocal local = LeConfigLocal(registro, r.base);
  // The listeners bind to loopback only and use a single worker.
  OpcoesRede opcoes;
  opcoes.endereco = "127.0.0.1";
  opcoes.trabalhadores = 1;
  Rede rede(opcoes);
  r.modulo = CriaModuloDados(registro, r.base, local, rede);
  // A port of zero means that listener did not start.
  r.tcpAberto = rede.portaTcp() != 0;
  r.httpAberto = rede.portaHttp() != 0;
  // The listeners are shut down, with a five-second limit, before the trace file is read.
  rede.Encerra(std::chrono::seconds(5));
  r.trace = pasta.Le("temp/Log_Init.txt");
  // Service mode is turned off again so the next test starts outside it.
  DefineModoServico(false);
  return r;
}

// kMsgPorta and kMsgURP end in \r\n, as they appear in the trace.
constexpr char kMsgPorta[] = "Erro: Erro ao ler o registry: Porta\r\n";
constexpr char kMsgSemConexao[] = "Erro: Erro ao ler o registry. Não foi possível iniciar o servidor.";
constexpr char kMsgURP[] = "KalMoro: Integração Lyceum\r\n";

TEST(ModuloDados, SettingsCases) {
  struct Caso {
    const char* nome;
    std::string tc;  // values of the \TC key (@TCP@ and @HTTP@ are free ports)
    int indice;
    bool completo, tcp, http;
    // noTrace lists texts the trace must contain, and foraDoTrace lists texts it must not contain.
    std::vector<std::string> noTrace;
    std::vector<std::string> foraDoTrace;
  };
  // Shared Porta and HTTP values; the placeholders are replaced by fresh free ports in each case.
  const std::string portas = "\"Porta\"=\"@TCP@\"\n\"HTTP\"=\"@HTTP@\"\n";
  // The cases cover several areas: which connection kind wins when several are set (ADO before
  // ODAC, PG before SQLITE), that ADO and ODAC are refused, and how a missing, non-numeric or
  // out-of-range port is reported. They also cover how Comunica affects the listeners: 1 opens
  // both, 2 opens neither, and a non-number acts as 0. With no usable connection, the index is
  // still expected to be kIndiceSQLite.
  const std::vector<Caso> casos = {
      {"ADO wins over ODAC and is refused by name",
       "\"ADO\"=\"Provider=SQLOLEDB\"\n\"ODAC\"=\"orcl\"\n" + portas,
       data::kIndiceADO,
       false,
       false,
       false,
       {"a conexão \"ADO\" não está disponível"},
       {}},
      {"empty ADO, ODAC set",
       "\"ADO\"=\"\"\n\"ODAC\"=\"orcl\"\n" + portas,
       data::kIndiceODAC,
       false,
       false,
       false,
       {"a conexão \"ODAC\""},
       {}},
      {"PG before SQLITE",
       "\"PG\"=\"host=x\"\n\"SQLITE\"=\"/tmp/x.db\"\n" + portas,
       data::kIndicePG,
       true,
       true,
       true,
       {},
       {"Erro: "}},
      {"SQLITE alone", "\"SQLITE\"=\"/tmp/x.db\"\n" + portas, data::kIndiceSQLite, true, true, true, {}, {}},
      {"Porta missing is reported before the missing connection",
       "\"HTTP\"=\"@HTTP@\"\n",
       data::kIndiceSQLite,
       false,
       false,
       false,
       {kMsgPorta, "falta o valor \"Porta\""},
       {kMsgSemConexao}},
      {"Porta not a number",
       "\"SQLITE\"=\"/tmp/x.db\"\n\"Porta\"=\"80a\"\n\"HTTP\"=\"@HTTP@\"\n",
       data::kIndiceSQLite,
       false,
       false,
       false,
       {kMsgPorta, "linha 5: \"Porta\" = \"80a\" não é um número"},
       {}},
      {"HTTP out of range",
       "\"SQLITE\"=\"/tmp/x.db\"\n\"Porta\"=\"@TCP@\"\n\"HTTP\"=\"70000\"\n",
       data::kIndiceSQLite,
       false,
       false,
       false,
       {kMsgPorta},
       {}},
      {"no connection", portas, data::kIndiceSQLite, false, false, false, {kMsgSemConexao}, {kMsgPorta}},
      {"Comunica 1 opens the second pair",
       "\"SQLITE\"=\"/tmp/x.db\"\n\"Comunica\"=\"1\"\n" + portas,
       data::kIndiceSQLite,
       true,
       true,
       true,
       {},
       {}},
      {"Comunica 2 opens nothing and says nothing",
       "\"SQLITE\"=\"/tmp/x.db\"\n\"Comunica\"=\"2\"\n" + portas,
       data::kIndiceSQLite,
       true,
       false,
       false,
       {},
       {"Ocorreu um erro"}},
      {"Comunica not a number is 0",
       "\"SQLITE\"=\"/tmp/x.db\"\n\"Comunica\"=\"x\"\n" + portas,
       data::kIndiceSQLite,
       true,
       true,
       true,
       {},
       {}},
  };
  // Each case gets its own temporary folder, so one case's registry file or trace cannot affect
  // the next.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    teste::PastaTemporaria pasta;
    std::string tc = Substitui(caso.tc, "@TCP@", std::to_string(PortaLivre()));
    tc = Substitui(tc, "@HTTP@", std::to_string(PortaLivre()));
    // Here a blank line follows REGEDIT4, while other tests omit it, so both forms are exercised.
    const Resultado r =
        Cria(pasta, "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC]\n" + tc);
    EXPECT_EQ(r.modulo.indiceConexao, caso.indice);
    EXPECT_EQ(r.modulo.completo, caso.completo);
    EXPECT_EQ(r.tcpAberto, caso.tcp);
    EXPECT_EQ(r.httpAberto, caso.http);
    for (const auto& t : caso.noTrace) EXPECT_NE(r.trace.find(t), std::string::npos) << t << "\n" << r.trace;
    for (const auto& t : caso.foraDoTrace) {
      // The URP message is expected in every case without "\URP".
      std::string semURP = r.trace;
      // Only that URP error prefix is cut out, so a forbidden text such as "Erro: " is still found
      // if any other error appears.
      EXPECT_EQ(Substitui(semURP, "Erro: Erro ao ler o registry: URP", "").find(t), std::string::npos) << t;
    }
  }
}

// A port held by this test makes the TCP listener fail. The error names the Comunica value 1, the
// HTTP listener still starts and completo stays true.
TEST(ModuloDados, PortInUseIsReportedWithTheComunicaNumberAndTheOtherListenerRuns) {
  teste::PastaTemporaria pasta;
  boost::asio::io_context io;
  // The acceptor lives for the whole test so the port stays taken while Cria runs.
  tcp::acceptor ocupada(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  const auto porta = ocupada.local_endpoint().port();
  const Resultado r =
      Cria(pasta,
           "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC]\n"
           "\"SQLITE\"=\"/tmp/x.db\"\n\"Comunica\"=\"1\"\n\"Porta\"=\"" +
               std::to_string(porta) + "\"\n\"HTTP\"=\"" + std::to_string(PortaLivre()) + "\"\n");
  EXPECT_TRUE(r.modulo.completo);
  EXPECT_FALSE(r.tcpAberto);
  EXPECT_TRUE(r.httpAberto);
  // The TCP failure text is joined to the following error by a bare \r.
  EXPECT_NE(r.trace.find("Erro: Ocorreu um erro ao iniciar o servidor TCP (1).\rErro: "), std::string::npos)
      << r.trace;
  // The data module still logs its MSG(6) entry, followed by a Data line.
  EXPECT_NE(r.trace.find("MSG(6) - DM\r\nData: "), std::string::npos);
  EXPECT_EQ(r.trace.find("servidor HTTP"), std::string::npos);
}

// TService "1": the root keys come from HKEY_CURRENT_USER, while INSTALL_DIR,
// TService and "\Oracle" stay on HKEY_LOCAL_MACHINE.
TEST(ModuloDados, TServiceReadsRootKeysFromTheCurrentUser) {
  teste::PastaTemporaria pasta;
  // INSTALL_DIR points inside the temp folder so that the temp subfolder created there can be
  // checked.
  const std::string dirInstalacao = pasta.dir() + "inst";
  const std::string tcp = std::to_string(PortaLivre()), http = std::to_string(PortaLivre());
  // The ADO value under HKLM\TC and the TS_TEMP value under HKCU\Oracle are decoys. The assertions
  // expect SQLite from HKCU\TC and the tablespace from HKLM.
  const Resultado r =
      Cria(pasta,
           "REGEDIT4\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca]\n"
           "\"INSTALL_DIR\"=\"" +
               dirInstalacao +
               "\"\n\"TService\"=\"1\"\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\Oracle]\n\"TS_TEMP\"=\" TEMP2 \"\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC]\n\"ADO\"=\"x\"\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\URP]\n\"URP\"=\"lyceum\"\n"
               "[HKEY_CURRENT_USER\\SOFTWARE\\Norda\\Biblioteca\\TC]\n"
               "\"SQLITE\"=\"/tmp/x.db\"\n\"Porta\"=\"" +
               tcp + "\"\n\"HTTP\"=\"" + http +
               "\"\n"
               "[HKEY_CURRENT_USER\\SOFTWARE\\Norda\\Biblioteca\\Oracle]\n\"TS_TEMP\"=\"errado\"\n");
  EXPECT_TRUE(r.base.tService);
  EXPECT_EQ(r.base.dirInstalacao, dirInstalacao);
  // The padded value " TEMP2 " is trimmed and prefixed, giving " TABLESPACE TEMP2".
  EXPECT_EQ(r.base.tablespaceTemp, " TABLESPACE TEMP2");
  EXPECT_EQ(r.modulo.indiceConexao, data::kIndiceSQLite);
  EXPECT_TRUE(r.modulo.completo);
  // "\URP" exists only under HKLM, so the integration is not configured.
  EXPECT_FALSE(r.modulo.integracaoConfigurada);
  EXPECT_NE(r.trace.find(kMsgURP), std::string::npos);
  // CriaPastaTrabalho created temp under the installation directory.
  EXPECT_TRUE(std::filesystem::is_directory(dirInstalacao + "/temp"));
}

TEST(ModuloDados, UrpKeyEnablesTheIntegrationWithItsLogin) {
  teste::PastaTemporaria pasta;
  const std::string portas = "\"Porta\"=\"" + std::to_string(PortaLivre()) + "\"\n\"HTTP\"=\"" +
                             std::to_string(PortaLivre()) + "\"\n";
  // UsuURP and SenhaURP from \TC are appended to the \URP connection text as UserID and Password.
  const Resultado r = Cria(pasta,
                           "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC]\n"
                           "\"SQLITE\"=\"/tmp/x.db\"\n\"UsuURP\"=\"ly\"\n\"SenhaURP\"=\"segredo\"\n" +
                               portas +
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\URP]\n"
                               "\"URP\"=\"Provider=x;\"\n");
  EXPECT_TRUE(r.modulo.integracaoConfigurada);
  EXPECT_EQ(r.modulo.conexaoURP, "Provider=x;UserID=ly;Password=segredo;");
  // With \URP present, the URP message is absent and MSG(13) is logged.
  EXPECT_EQ(r.trace.find(kMsgURP), std::string::npos);
  EXPECT_NE(r.trace.find("MSG(13) - DM"), std::string::npos);
  EXPECT_EQ(r.trace.find("segredo"), std::string::npos) << "a secret never reaches the trace";
}

TEST(Configuracao, MigrationCopiesTheFlatLayoutIntoTC) {
  teste::PastaTemporaria pasta;
  // The values sit at the branch root with CRLF line endings. MigraRegistro copies them under \TC
  // and writes the file, which is then read back.
  pasta.Escreve("kalmoro.reg",
                "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca]\r\n"
                "\"INSTALL_DIR_TC\"=\"C:\\\\ZefirA\"\r\n\"Porta\"=\"8090\"\r\n\"HTTP\"=\"8099\"\r\n"
                "\"IBX\"=\"\"\r\n\"ODAC\"=\"orcl\"\r\n");
  Registro reg = LeRegistro(pasta.dir());
  const ConfigBase base = LeConfigBase(pasta.dir(), reg);
  ASSERT_EQ(MigraRegistro(reg, base, pasta.dir() + kArquivoRegistro), "");
  const Registro relido = LeRegistro(pasta.dir());
  const std::string tc = base.ChaveTC();
  // The doubled backslash in the file text reads back as a single one.
  EXPECT_EQ(relido.Valor(tc, "INSTALL_DIR_TC")->texto, "C:\\ZefirA");
  EXPECT_EQ(relido.Valor(tc, "Porta")->texto, "8090");
  EXPECT_EQ(relido.Valor(tc, "HTTP")->texto, "8099");
  // The first kind that exists, even when empty, is the one copied.
  ASSERT_NE(relido.Valor(tc, "IBX"), nullptr);
  EXPECT_EQ(relido.Valor(tc, "ODAC"), nullptr);

  // Once "\TC" exists the file is never written again.
  const std::string antes = pasta.Le("kalmoro.reg");
  Registro outra = LeRegistro(pasta.dir());
  EXPECT_EQ(MigraRegistro(outra, base, pasta.dir() + kArquivoRegistro), "");
  EXPECT_EQ(pasta.Le("kalmoro.reg"), antes);
}

TEST(Configuracao, MigrationFailureGivesTheRegisterMessage) {
  teste::PastaTemporaria pasta;
  pasta.Escreve("kalmoro.reg",
                "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca]\n\"Porta\"=\"8090\"\n");
  Registro reg = LeRegistro(pasta.dir());
  const ConfigBase base = LeConfigBase(pasta.dir(), reg);
  // The target path lies in a folder that does not exist, so writing fails.
  const std::string erro = MigraRegistro(reg, base, pasta.dir() + "nao-existe/kalmoro.reg");
  // rfind at position 0 tests a prefix: the message starts with the Register text, a bare \r and a
  // quote, and it ends with a quote.
  EXPECT_EQ(erro.rfind("Erro ao atualizar Register.\r\"", 0), 0u) << erro;
  EXPECT_EQ(erro.back(), '"');
}

TEST(Configuracao, ChaveFromBibIniNamesTheBranch) {
  teste::PastaTemporaria pasta;
  // Only CHAVE under [REGISTRO] counts; the same key under [Outra] and the ';' comment line are
  // ignored.
  pasta.Escreve("Bib.ini", "; instalação\r\n[Outra]\r\nCHAVE=Nao\r\n[REGISTRO]\r\nCHAVE=Central\r\n");
  pasta.Escreve("kalmoro.reg",
                "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Central]\n\"TService\"=\"1\"\n");
  const ConfigBase base = LeConfigBase(pasta.dir(), LeRegistro(pasta.dir()));
  EXPECT_EQ(base.chave, "Central");
  EXPECT_TRUE(base.tService);
  // With TService on, \TC moves under HKEY_CURRENT_USER, using the branch name taken from Bib.ini.
  EXPECT_EQ(base.ChaveTC(), "HKEY_CURRENT_USER\\SOFTWARE\\Norda\\Central\\TC");
}

TEST(Configuracao, BadFilesAndValuesGiveOneClearLine) {
  struct Caso {
    const char* nome;
    std::string bibIni;
    std::string tc;      // values of \TC
    std::string opcoes;  // values of \TC\Opcoes
    std::string esperado;
  };
  // Each expected text is a fragment of the error, which names the file and the line. When \TC has
  // no values, its header is the second line, the \TC\Opcoes header the third, and the first
  // option the fourth; a \TC value sits on the third line.
  const std::vector<Caso> casos = {
      {"Bib.ini without equals", "[REGISTRO]\nCHAVE Central\n", "", "", "Bib.ini, linha 2: linha sem \"=\""},
      {"unknown option", "", "", "\"Inst_NaoExiste\"=\"1\"\n",
       "kalmoro.reg, linha 4: opção de instalação desconhecida"},
      {"option not 0/1", "", "", "\"Inst_Tulm\"=\"sim\"\n",
       "kalmoro.reg, linha 4: \"Inst_Tulm\": use \"0\" ou \"1\""},
      {"numeric option", "", "", "\"Inst_MultaEmPontos\"=\"x2\"\n",
       "linha 4: \"Inst_MultaEmPontos\": \"x2\" não é"},
      {"workers", "", "\"Trabalhadores\"=\"0\"\n", "", "kalmoro.reg, linha 3: \"Trabalhadores\""},
      {"address", "", "\"Endereco\"=\"todas\"\n", "",
       "linha 3: \"Endereco\": \"todas\" não é um endereço IP"},
      {"networks", "", "\"RedesPermitidas\"=\"10.0.0.0/8, 300.1.1.1\"\n", "",
       "linha 3: \"RedesPermitidas\": rede inválida"},
      {"time zone", "", "\"FusoHorario\"=\"../../etc/passwd\"\n", "", "linha 3: \"FusoHorario\""},
      {"hex connection", "", "\"Log\"=hex:01\n", "", "linha 3: o valor \"Log\" deve ser um texto"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    teste::PastaTemporaria pasta;
    if (!caso.bibIni.empty()) pasta.Escreve("Bib.ini", caso.bibIni);
    pasta.Escreve("kalmoro.reg",
                  "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC]\n" + caso.tc +
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC\\Opcoes]\n" + caso.opcoes);
    try {
      const Registro reg = LeRegistro(pasta.dir());
      const ConfigBase base = LeConfigBase(pasta.dir(), reg);
      LeConfigLocal(reg, base);
      // A hex value fails only when it is read as text, so LeTexto is called just for that case.
      if (caso.tc.find("hex") != std::string::npos) LeTexto(reg, base.ChaveTC(), "Log");
      // Reaching this point means no ErroConfiguracao was thrown; other exception types are not
      // caught here.
      ADD_FAILURE() << "no error";
    } catch (const ErroConfiguracao& e) {
      EXPECT_NE(std::string(e.what()).find(caso.esperado), std::string::npos) << e.what();
    }
  }
}

TEST(Configuracao, OptionsAndOwnSettingsAreRead) {
  teste::PastaTemporaria pasta;
  // Option names match regardless of case (inst_multaempontos), and the trailing space in
  // Inst_PrefixoAviso is kept.
  pasta.Escreve(
      "kalmoro.reg",
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC]\n"
      "\"Trabalhadores\"=\"8\"\n\"RedesPermitidas\"=\"10.0.0.0/8\"\n\"OrdemDeclaracao\"=\"1\"\n\"PermiteExecuteSQL\"=\"1\"\n"
      "\"TamanhoMaximoMensagem\"=\"1048576\"\n\"UsuBase\"=\"kalmoro\"\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC\\Opcoes]\n"
      "\"Inst_PoolReduzido\"=\"1\"\n\"inst_multaempontos\"=\"3\"\n\"Inst_PrefixoAviso\"=\"[Bib] \"\n"
      "\"Inst_Tulm\"=\"0\"\n");
  const Registro reg = LeRegistro(pasta.dir());
  const ConfigLocal c = LeConfigLocal(reg, LeConfigBase(pasta.dir(), reg));
  EXPECT_EQ(c.trabalhadores, 8);
  EXPECT_EQ(c.redesPermitidas, "10.0.0.0/8");
  EXPECT_TRUE(c.ordemDeclaracao);
  EXPECT_TRUE(c.permiteExecuteSQL);
  EXPECT_EQ(c.tamanhoMaximoMensagem, 1048576u);
  EXPECT_EQ(c.usuBase, "kalmoro");
  EXPECT_TRUE(c.opcoes.PoolReduzido);
  EXPECT_EQ(c.opcoes.MultaEmPontos, 3);
  EXPECT_EQ(c.opcoes.PrefixoAviso, "[Bib] ");
  EXPECT_FALSE(c.opcoes.Tulm);
  // EmailCom is absent from the file, so its default of false is expected.
  EXPECT_FALSE(c.opcoes.EmailCom);
}

TEST(Configuracao, PasswordInAFileOthersCanReadIsDetected) {
  teste::PastaTemporaria pasta;
  const std::string caminho = pasta.dir() + "kalmoro.reg";
  pasta.Escreve("kalmoro.reg",
                "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC]\n\"SenhaBase\"=\"x\"\n");
  const Registro reg = LeRegistro(pasta.dir());
  const ConfigBase base = LeConfigBase(pasta.dir(), reg);
  ::chmod(caminho.c_str(), 0644);
  EXPECT_TRUE(SenhaExposta(caminho, reg, base));
  ::chmod(caminho.c_str(), 0600);
  EXPECT_FALSE(SenhaExposta(caminho, reg, base));
  ::chmod(caminho.c_str(), 0644);
  // A registry with no password is not exposed even while the file is 0644.
  const Registro semSenha = Registro::Interpreta("REGEDIT4\n", "kalmoro.reg");
  EXPECT_FALSE(SenhaExposta(caminho, semSenha, base));
}

}  // namespace
}  // namespace kalmoro::host
