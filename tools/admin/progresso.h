#pragma once
// Progress of a long kalmoro-admin job on standard error: on a terminal a
// bar redrawn in place with the rate and the time left; otherwise (a log, a
// pipe) one plain line every few seconds. One object per job, one thread.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace kalmoro::admin {

class Progresso {
 public:
  // `total` steps of `unidade` ("works", ...); `saida` is usually std::cerr.
  Progresso(std::ostream& saida, std::int64_t total, std::string unidade);

  // Steps done so far (from the start of this run).
  void Atualiza(std::int64_t feitos);
  // Ends the bar line; the elapsed seconds of the run.
  double Termina();

  double Segundos() const;

 private:
  void Escreve(bool final);

  std::ostream& saida_;
  const std::int64_t total_;
  const std::string unidade_;
  const bool terminal_;
  std::int64_t feitos_ = 0;
  std::chrono::steady_clock::time_point inicio_;
  std::chrono::steady_clock::time_point ultima_;
};

// "hh:mm:ss"
std::string Duracao(double segundos);

}  // namespace kalmoro::admin
