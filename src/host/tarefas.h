#pragma once
// The jobs that the timers run, as named hooks that the other subsystems
// fill at start-up: the nightly jobs ("Manutencao", "Reservas",
// "Lembretes", run in that order) and the academic integration job
// ("Integracao", with the check whether the library enabled it). A hook not
// registered is skipped. The last run of each is kept for the status page.
//
// Register before the timers start; running and reading the last runs are
// thread-safe.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/clock.h"

namespace kalmoro::host {

inline constexpr char kTarefaManutencao[] = "Manutencao";
inline constexpr char kTarefaReservas[] = "Reservas";
inline constexpr char kTarefaLembretes[] = "Lembretes";
inline constexpr char kTarefaIntegracao[] = "Integracao";

// The nightly jobs in the order they run.
const std::vector<std::string>& TarefasNoturnas();

void RegistraTarefa(const std::string& nome, std::function<void()> tarefa);

// Whether the library has the integration switched on (LY_HABILITA of
// cfgbib); without it registered the integration job never runs.
void RegistraIntegracaoHabilitada(std::function<bool()> habilitada);
bool IntegracaoHabilitadaNoBanco();

// Runs a job when registered, records the run, and logs an error that
// escapes it to "LogError.txt" instead of letting it stop the timer.
// Returns true when the job was registered and ran.
bool ExecutaTarefa(const std::string& nome);

struct ExecucaoTarefa {
  data::Instante quando;
  bool ok = true;
  std::string erro;
};

// Records a run of something that is not a hook (the timer ticks).
void AnotaExecucao(const std::string& nome, bool ok = true, const std::string& erro = "");

// The last run of every job that ran at least once.
std::map<std::string, ExecucaoTarefa> UltimasExecucoes();

// Tests: forgets hooks and runs.
void LimpaTarefas();

}  // namespace kalmoro::host
