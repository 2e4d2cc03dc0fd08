#pragma once
// The systemd unit that runs the server as a service: written by INSTALL,
// removed by UNINSTALL. The unit is named after the service name
// ("Kalmoro.service", "Kalmoro_Central.service"); characters that a unit
// name cannot hold are escaped as systemd-escape does, so CHAVE can never
// lead outside the unit folder. The folder is /etc/systemd/system unless
// KALMORO_SYSTEMD_DIR names another. Stateless.
#include <string>

#include "host/identidade.h"

namespace kalmoro::host {

std::string DirUnidadesSystemd();

// "Kalmoro_Central" -> "Kalmoro_Central.service" (escaped where needed).
std::string NomeUnidade(const std::string& nomeServico);

// The text of the unit for `executavel` run with KALMORO_HOME=`dirPrograma`.
std::string TextoUnidade(const IdentidadeServico& id, const std::string& executavel,
                         const std::string& dirPrograma);

// Writes or removes the unit. Throw std::runtime_error with the reason.
// Return the path of the unit file.
std::string InstalaUnidade(const IdentidadeServico& id, const std::string& executavel,
                           const std::string& dirPrograma);
std::string RemoveUnidade(const IdentidadeServico& id);

}  // namespace kalmoro::host
