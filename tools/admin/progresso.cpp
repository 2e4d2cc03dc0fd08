/*
 * Draws the progress of a long job. Atualiza records the count done and redraws only when enough
 * time has passed since the last draw: a short interval on a terminal, a long one otherwise.
 * Termina draws once more, showing elapsed time instead of the estimate. Escreve derives the
 * percentage, rate and time left from the start instant, and Duracao formats seconds as hh:mm:ss
 * for both.
 */
#include "progresso.h"

#include <unistd.h>

#include <cstdio>

namespace kalmoro::admin {
namespace {

using Relogio = std::chrono::steady_clock;

// A terminal gets a redraw every tenth of a second, a log a line every 5 s.
constexpr auto kIntervaloTerminal = std::chrono::milliseconds(100);
constexpr auto kIntervaloLinhas = std::chrono::seconds(5);
constexpr int kLarguraBarra = 30;

}  // namespace

std::string Duracao(double segundos) {
  // Negative means no estimate yet, since Escreve passes -1 while the rate is zero; values above
  // 1e8 are treated the same way.
  if (segundos < 0 || segundos > 1e8) return "--:--:--";
  // Rounded to the nearest second: 3725.6 becomes 3726, printed as 01:02:06.
  const long s = static_cast<long>(segundos + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

Progresso::Progresso(std::ostream& saida, std::int64_t total, std::string unidade)
    : saida_(saida), total_(total), unidade_(std::move(unidade)), terminal_(isatty(STDERR_FILENO) != 0),
      inicio_(Relogio::now()), ultima_(inicio_) {}

double Progresso::Segundos() const { return std::chrono::duration<double>(Relogio::now() - inicio_).count(); }

void Progresso::Atualiza(std::int64_t feitos) {
  // The count is stored even when the draw is skipped, so Termina shows the latest value.
  feitos_ = feitos;
  const auto agora = Relogio::now();
  if (agora - ultima_ < (terminal_ ? Relogio::duration(kIntervaloTerminal) : Relogio::duration(kIntervaloLinhas))) {
    return;
  }
  ultima_ = agora;
  Escreve(false);
}

double Progresso::Termina() {
  Escreve(true);
  if (terminal_) saida_ << "\n";
  saida_.flush();
  return Segundos();
}

void Progresso::Escreve(bool final) {
  const double s = Segundos();
  const double taxa = s > 0 ? feitos_ / s : 0;
  // With no total the job counts as complete. For example, 50 of 200 after 10 s gives 25.0%, 5
  // works/s, and 150 / 5 = 30 s left.
  const double fracao = total_ > 0 ? static_cast<double>(feitos_) / total_ : 1.0;
  const double resta = taxa > 0 ? (total_ - feitos_) / taxa : -1;
  char numeros[160];
  std::snprintf(numeros, sizeof numeros, "%5.1f%%  %lld/%lld %s  %.0f %s/s  %s %s", fracao * 100,
                static_cast<long long>(feitos_), static_cast<long long>(total_), unidade_.c_str(), taxa,
                unidade_.c_str(), final ? "elapsed" : "ETA", Duracao(final ? s : resta).c_str());
  if (terminal_) {
    // The loop also caps the cells at the bar width, because feitos_ above total_ would give more
    // than 30.
    const int cheios = static_cast<int>(fracao * kLarguraBarra);
    std::string barra(kLarguraBarra, ' ');
    for (int i = 0; i < cheios && i < kLarguraBarra; ++i) barra[i] = '#';
    // \r returns to the start of the line, and the trailing spaces erase what a longer previous
    // line left behind.
    saida_ << "\r[" << barra << "] " << numeros << "   " << std::flush;
  } else {
    saida_ << "progress: " << numeros << "\n" << std::flush;
  }
}

}  // namespace kalmoro::admin
