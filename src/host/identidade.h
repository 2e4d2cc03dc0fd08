#pragma once
// Who this installation is: the service name and display name computed from
// CHAVE, and the switches of the command line. Stateless.
#include <string>
#include <vector>

namespace kalmoro::host {

struct IdentidadeServico {
  std::string nome;      // "Kalmoro" or "Kalmoro_" + CHAVE (the systemd unit name)
  std::string exibicao;  // the display name (the unit's Description)
};

IdentidadeServico Identidade(const std::string& chave);

enum class Instalacao { Nenhuma, Instala, Remove };

struct LinhaComando {
  Instalacao instalacao = Instalacao::Nenhuma;
  bool dentro = false;  // "-Dentro" as the first parameter
};

// `args` without the program name. INSTALL/UNINSTALL count after "-", "/"
// or "\" in any letter case; "-Dentro" only as the first parameter, exactly.
LinhaComando InterpretaLinhaComando(const std::vector<std::string>& args);

}  // namespace kalmoro::host
