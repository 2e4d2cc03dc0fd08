#pragma once
// The process: the entry sequence, the creation of the data module and of
// the "main window" (the first connection and the timers), the main loop
// and the orderly shutdown on SIGTERM or SIGINT. Runs on the main thread;
// call once per process.
//
// Exit status: 0 after an orderly shutdown or a done INSTALL/UNINSTALL;
// 1 when the settings cannot be used, the first connection fails or the
// unit cannot be written.
#include <chrono>
#include <string>
#include <vector>

namespace kalmoro::host {

struct OpcoesExecucao {
  // How long "-Dentro" waits (30 s; KALMORO_ESPERA_DENTRO_MS overrides it).
  std::chrono::milliseconds esperaDentro{30000};
  // How long running calls may take to finish at shutdown.
  std::chrono::milliseconds limiteEncerramento{30000};
};

int ExecutaServidor(const std::vector<std::string>& args, const OpcoesExecucao& opcoes = {});

}  // namespace kalmoro::host
