/*
 * Tests how a registry branch name becomes the service identity, how command-line switches are
 * read, and how systemd unit files are named, written and removed. Identidade gives the service
 * and display names, and InterpretaLinhaComando sets the install mode and the dentro flag.
 * InstalaUnidade and RemoveUnidade work in the folder named by KALMORO_SYSTEMD_DIR.
 */
#include "host/identidade.h"

#include <gtest/gtest.h>

#include "host/unidade_systemd.h"
#include "pasta_temporaria.h"

namespace kalmoro::host {
namespace {

TEST(Identidade, ServiceAndDisplayNamesFromChave) {
  struct Caso {
    std::string chave, nome, exibicao;
  };
  // The default branch matches regardless of case and gives the bare name. Any other branch is
  // appended to the name after an underscore, and to the display name in parentheses.
  const std::vector<Caso> casos = {
      {"Biblioteca", "Kalmoro", "ZefirA Biblioteca - Servidor de Aplicação"},
      {"biblioteca", "Kalmoro", "ZefirA Biblioteca - Servidor de Aplicação"},
      {"BIBLIOTECA", "Kalmoro", "ZefirA Biblioteca - Servidor de Aplicação"},
      {"Central", "Kalmoro_Central", "ZefirA Biblioteca - Servidor de Aplicação (Central)"},
  };
  for (const auto& c : casos) {
    const auto id = Identidade(c.chave);
    EXPECT_EQ(id.nome, c.nome) << c.chave;
    EXPECT_EQ(id.exibicao, c.exibicao) << c.chave;
  }
}

TEST(LinhaComando, Switches) {
  struct Caso {
    std::vector<std::string> args;
    Instalacao instalacao;
    bool dentro;
  };
  // A switch needs a leading '/', '-' or '\' and matches regardless of case, so a bare "install"
  // is ignored. Per these cases, -Dentro alone sets nothing, and a non-switch first argument
  // leaves everything off.
  const std::vector<Caso> casos = {
      {{"/install"}, Instalacao::Instala, false},     {{"-INSTALL"}, Instalacao::Instala, false},
      {{"\\Install"}, Instalacao::Instala, false},    {{"-Dentro", "/UnInstall"}, Instalacao::Remove, true},
      {{"install"}, Instalacao::Nenhuma, false},      {{"-dentro"}, Instalacao::Nenhuma, false},
      {{"x", "-Dentro"}, Instalacao::Nenhuma, false}, {{}, Instalacao::Nenhuma, false},
  };
  for (const auto& c : casos) {
    const auto lc = InterpretaLinhaComando(c.args);
    EXPECT_EQ(lc.instalacao, c.instalacao) << ::testing::PrintToString(c.args);
    EXPECT_EQ(lc.dentro, c.dentro) << ::testing::PrintToString(c.args);
  }
}

TEST(UnidadeSystemd, NamesCannotLeaveTheUnitFolder) {
  EXPECT_EQ(NomeUnidade("Kalmoro"), "Kalmoro.service");
  EXPECT_EQ(NomeUnidade("Kalmoro_Central"), "Kalmoro_Central.service");
  // Characters that could leave the folder are escaped as \x plus two hex digits ('/' as \x2f,
  // space as \x20), while '.' and '_' stay.
  EXPECT_EQ(NomeUnidade("Kalmoro_../x y"), "Kalmoro_..\\x2fx\\x20y.service");
}

TEST(UnidadeSystemd, InstallWritesAndUninstallRemoves) {
  teste::PastaTemporaria pasta;
  ::setenv("KALMORO_SYSTEMD_DIR", pasta.dir().c_str(), 1);
  const auto id = Identidade("Central");
  const std::string arquivo = InstalaUnidade(id, "/opt/kalmoro/kalmoro", "/opt/kalmoro/");
  EXPECT_EQ(arquivo, pasta.dir() + "/Kalmoro_Central.service");
  const std::string texto = pasta.Le("Kalmoro_Central.service");
  EXPECT_NE(texto.find("Description=ZefirA Biblioteca - Servidor de Aplicação (Central)\n"),
            std::string::npos);
  // The executable path is quoted, and KALMORO_HOME is set to the program folder argument.
  EXPECT_NE(texto.find("ExecStart=\"/opt/kalmoro/kalmoro\"\n"), std::string::npos);
  EXPECT_NE(texto.find("Environment=\"KALMORO_HOME=/opt/kalmoro/\"\n"), std::string::npos);
  RemoveUnidade(id);
  EXPECT_FALSE(std::filesystem::exists(arquivo));
  ::unsetenv("KALMORO_SYSTEMD_DIR");
}

}  // namespace
}  // namespace kalmoro::host
