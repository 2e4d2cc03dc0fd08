#pragma once
// The status page served on GET / of the HTTP port: what the main window and
// the tray icon of the desktop program showed (institution, CHAVE, build,
// uptime, pool size, memory, whether the daily log and the nightly jobs are
// on, last run of each timer job) and the count of refused peers. It never
// carries a secret: only the fields below reach it. Stateless.
#include <cstdint>
#include <map>
#include <string>

#include "host/memoria.h"
#include "host/tarefas.h"

namespace kalmoro::host {

struct DadosStatus {
  std::string instituicao;
  std::string chave;
  std::string build;
  std::int64_t segundosNoAr = 0;
  std::size_t tamanhoPool = 0;
  Memoria memoria;
  bool logDiario = false;
  bool tarefasNoturnas = false;
  bool integracao = false;
  std::map<std::string, ExecucaoTarefa> execucoes;
  std::uint64_t recusados = 0;
  std::uint64_t chamadas = 0;
  std::uint16_t portaTcp = 0, portaHttp = 0;
};

std::string PaginaStatus(const DadosStatus& d);

// "3 d 04:05:06"
std::string FormataDuracao(std::int64_t segundos);

}  // namespace kalmoro::host
