/*
 * Keeps the job hooks, the integration check and the last run of each job in file-local maps
 * guarded by one mutex. Each runner copies the hook out under the lock and calls it with the lock
 * released, so a slow job holds up neither registration nor the status read; it then takes the
 * lock again to store the run.
 */
#include "host/tarefas.h"

#include <mutex>

#include "data/log_erro.h"

namespace kalmoro::host {
namespace {

std::mutex g_mutex;
std::map<std::string, std::function<void()>> g_tarefas;
std::function<bool()> g_habilitada;
std::map<std::string, ExecucaoTarefa> g_execucoes;

}  // namespace

const std::vector<std::string>& TarefasNoturnas() {
  static const std::vector<std::string> ordem = {kTarefaManutencao, kTarefaReservas, kTarefaLembretes};
  return ordem;
}

void RegistraTarefa(const std::string& nome, std::function<void()> tarefa) {
  std::lock_guard lock(g_mutex);
  g_tarefas[nome] = std::move(tarefa);
}

void RegistraIntegracaoHabilitada(std::function<bool()> habilitada) {
  std::lock_guard lock(g_mutex);
  g_habilitada = std::move(habilitada);
}

bool IntegracaoHabilitadaNoBanco() {
  // Copied under the lock and called outside it; a check that throws is logged and counts as
  // disabled.
  std::function<bool()> habilitada;
  {
    std::lock_guard lock(g_mutex);
    habilitada = g_habilitada;
  }
  if (!habilitada) return false;
  try {
    return habilitada();
  } catch (const std::exception& e) {
    try {
      data::LogErro("Integração Lyceum", e.what(), "LogError.txt", "KalMoro: ", "Erro: ");
    } catch (...) {
    }
    return false;
  }
}

bool ExecutaTarefa(const std::string& nome) {
  std::function<void()> tarefa;
  {
    std::lock_guard lock(g_mutex);
    const auto it = g_tarefas.find(nome);
    // An unknown name or an empty function returns false and leaves no record of a run.
    if (it == g_tarefas.end() || !it->second) return false;
    tarefa = it->second;
  }
  ExecucaoTarefa execucao;
  // The time is taken before the job starts, so it marks the start of the run, not its end.
  execucao.quando = data::Agora();
  try {
    tarefa();
  } catch (const std::exception& e) {
    execucao.ok = false;
    execucao.erro = e.what();
  } catch (...) {
    execucao.ok = false;
    execucao.erro = "erro desconhecido";
  }
  if (!execucao.ok) {
    try {
      data::LogErro("Tarefa " + nome, execucao.erro, "LogError.txt", "KalMoro: ", "Erro: ");
    } catch (...) {
    }
  }
  std::lock_guard lock(g_mutex);
  g_execucoes[nome] = execucao;
  return true;
}

void AnotaExecucao(const std::string& nome, bool ok, const std::string& erro) {
  ExecucaoTarefa execucao{data::Agora(), ok, erro};
  std::lock_guard lock(g_mutex);
  g_execucoes[nome] = execucao;
}

std::map<std::string, ExecucaoTarefa> UltimasExecucoes() {
  std::lock_guard lock(g_mutex);
  return g_execucoes;
}

void LimpaTarefas() {
  std::lock_guard lock(g_mutex);
  g_tarefas.clear();
  g_habilitada = nullptr;
  g_execucoes.clear();
}

}  // namespace kalmoro::host
