/*
 * SplitMix spreads one seed over the four state words, Proximo advances them, and Fracao and Ate
 * reduce its output; Zipf turns the weights into a normalised running sum once and searches it on
 * each pick.
 */
#include "sorteio.h"

#include <algorithm>
#include <cmath>

namespace kalmoro::gerador {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t Rot(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Sorteio::Sorteio(std::uint64_t semente) {
  for (auto& s : s_) s = SplitMix(semente);
}

std::uint64_t Sorteio::Proximo() {
  const std::uint64_t r = Rot(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rot(s_[3], 45);
  return r;
}

std::uint64_t Sorteio::Ate(std::uint64_t limite) { return Proximo() % limite; }

// The top 53 bits fill a double's mantissa exactly, so values run from 0 up to 1 - 2^-53.
double Sorteio::Fracao() { return static_cast<double>(Proximo() >> 11) * 0x1.0p-53; }

Zipf::Zipf(std::size_t n, double expoente) {
  acumulado_.reserve(n);
  double soma = 0;
  for (std::size_t i = 0; i < n; ++i) {
    soma += 1.0 / std::pow(static_cast<double>(i + 1), expoente);
    acumulado_.push_back(soma);
  }
  for (double& a : acumulado_) a /= soma;
}

std::size_t Zipf::Escolhe(Sorteio& s) const {
  const double u = s.Fracao();
  // With n = 3 and expoente 1 the sums are 0.545, 0.818 and 1, so u = 0.6 gives index 1; the min
  // catches a final sum that rounding leaves just below u.
  const auto it = std::upper_bound(acumulado_.begin(), acumulado_.end(), u);
  return std::min<std::size_t>(static_cast<std::size_t>(it - acumulado_.begin()), acumulado_.size() - 1);
}

}  // namespace kalmoro::gerador
