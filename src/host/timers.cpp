/*
 * Holds the logic of both timer ticks; the caller owns the clock and the schedule.
 */
#include "host/timers.h"

#include "data/database.h"
#include "host/memoria.h"
#include "host/mensagens.h"
#include "host/tarefas.h"

namespace kalmoro::host {

bool NaJanelaNoturna(const data::DataHora& hora) {
  // Hours 2 through 5 inclusive: 05:59 has hour 5 and is inside, 06:00 is not.
  return hora.hora >= 2 && hora.hora <= 5;
}

void TickPool() {
  LogDiario(LinhaPool(data::TamanhoPool(), LeMemoria()));
  AnotaExecucao("TimerPool");
}

TimerValida::Resultado TimerValida::Tick() {
  Resultado r;
  r.janela = primeiro_ || NaJanelaNoturna(data::HoraLocalAgora());
  if (r.janela) {
    // Runtime libraries come from packages here; nothing to write.
    primeiro_ = false;
    // The window still counts without Auto; a missing or false autoLigado skips only the nightly
    // jobs.
    if (ligacoes_.autoLigado && ligacoes_.autoLigado()) {
      for (const auto& nome : TarefasNoturnas()) ExecutaTarefa(nome);
      r.noturnas = true;
    }
  }
  // Independent of the window, so it is tried on every tick.
  r.integracao = ExecutaIntegracao();
  AnotaExecucao("TimerValida");
  return r;
}

bool TimerValida::ExecutaIntegracao() {
  if (!ligacoes_.integracaoConfigurada || !IntegracaoHabilitadaNoBanco()) return false;
  return ExecutaTarefa(kTarefaIntegracao);
}

}  // namespace kalmoro::host
