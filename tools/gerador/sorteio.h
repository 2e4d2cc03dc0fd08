#pragma once
// Deterministic random draws for the catalogue generator: the same seed
// gives the same catalogue on every machine (a fixed generator, xoshiro256**,
// and our own conversions; no std distributions, whose results differ
// between libraries). Zipf-like picks make a few words common and most rare,
// as in real catalogues. One object per thread.
#include <cstdint>
#include <string>
#include <vector>

namespace kalmoro::gerador {

class Sorteio {
 public:
  explicit Sorteio(std::uint64_t semente);

  std::uint64_t Proximo();
  // 0 <= n < limite (limite > 0).
  std::uint64_t Ate(std::uint64_t limite);
  // [0, 1)
  double Fracao();
  bool Chance(double p) { return Fracao() < p; }
  // lo..hi inclusive.
  int Entre(int lo, int hi) { return lo + static_cast<int>(Ate(static_cast<std::uint64_t>(hi - lo + 1))); }

 private:
  std::uint64_t s_[4];
};

// Picks index i of n with probability proportional to 1 / (i + 1)^expoente.
class Zipf {
 public:
  Zipf(std::size_t n, double expoente = 1.0);
  std::size_t Escolhe(Sorteio& s) const;
  std::size_t Tamanho() const { return acumulado_.size(); }

 private:
  std::vector<double> acumulado_;
};

// A list of words with Zipf-like frequencies.
class Vocabulario {
 public:
  Vocabulario(const std::vector<std::string>& palavras, double expoente = 1.0)
      : palavras_(palavras), zipf_(palavras.size(), expoente) {}
  const std::string& Escolhe(Sorteio& s) const { return palavras_[zipf_.Escolhe(s)]; }
  const std::vector<std::string>& Palavras() const { return palavras_; }

 private:
  const std::vector<std::string>& palavras_;
  Zipf zipf_;
};

}  // namespace kalmoro::gerador
