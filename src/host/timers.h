#pragma once
// The two timers of the server, as logic without a clock of their own: the
// main loop asks for the interval, waits, and calls Tick; tests call Tick
// after moving an injected clock (data::DefineRelogio), so they never wait.
//
// TimerPool: every 4 minutes while the daily log is on, the pool and memory
// line in the daily log.
// TimerValida: first tick 30 s after start, then every 4 hours. On the first
// tick, or when the local time is within 02:00:00-05:59:59, the nightly jobs
// run if "Auto" (read afresh each time) is "1". On every tick the academic
// integration runs when it is configured and the library enabled it.
//
// Both run on the main thread; not thread-safe.
#include <chrono>
#include <functional>

#include "data/clock.h"

namespace kalmoro::host {

inline constexpr std::chrono::milliseconds kIntervaloPool{240000};
inline constexpr std::chrono::milliseconds kPrimeiroValida{30000};
inline constexpr std::chrono::milliseconds kIntervaloValida{14400000};

// 02:00:00 to 05:59:59.
bool NaJanelaNoturna(const data::DataHora& hora);

// One TimerPool tick: the line in the daily log.
void TickPool();

class TimerValida {
 public:
  struct Ligacoes {
    std::function<bool()> autoLigado;    // "Auto" of the registry is "1"
    bool integracaoConfigurada = false;  // "URP" connection present
  };
  struct Resultado {
    bool janela = false;      // first tick or the night window
    bool noturnas = false;    // nightly jobs ran
    bool integracao = false;  // integration job ran
  };

  explicit TimerValida(Ligacoes ligacoes) : ligacoes_(std::move(ligacoes)) {}

  std::chrono::milliseconds Intervalo() const { return primeiro_ ? kPrimeiroValida : kIntervaloValida; }
  Resultado Tick();
  // The menu action: the integration step alone, at once.
  bool ExecutaIntegracao();

 private:
  Ligacoes ligacoes_;
  bool primeiro_ = true;
};

}  // namespace kalmoro::host
