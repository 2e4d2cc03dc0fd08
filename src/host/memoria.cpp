/*
 * Parses meminfo text into totals and a load percentage, and formats figures with dots between
 * thousands.
 */
#include "host/memoria.h"

#include <fstream>
#include <sstream>

namespace kalmoro::host {

Memoria InterpretaMemoria(const std::string& texto) {
  Memoria m;
  std::istringstream in(texto);
  std::string nome;
  std::uint64_t valor = 0;
  std::string unidade;
  bool temDisponivel = false;
  std::uint64_t livre = 0;
  // Reads pairs of name and number; getline then drops the rest of the line, such as " kB", so the
  // next read starts at a name.
  while (in >> nome >> valor) {
    std::getline(in, unidade);
    if (nome == "MemTotal:") m.totalKb = valor;
    if (nome == "MemAvailable:") {
      m.disponivelKb = valor;
      temDisponivel = true;
    }
    if (nome == "MemFree:") livre = valor;
  }
  // Kernels before 3.14 have no MemAvailable.
  if (!temDisponivel) m.disponivelKb = livre;
  // Rounds to the nearest percent: a total of 1000 with 333 available gives (667*100+500)/1000 =
  // 67; a zero total, as with empty text, leaves 0.
  if (m.totalKb > 0 && m.disponivelKb <= m.totalKb) {
    m.cargaPercentual = static_cast<int>(((m.totalKb - m.disponivelKb) * 100 + m.totalKb / 2) / m.totalKb);
  }
  return m;
}

Memoria LeMemoria(const std::string& arquivo) {
  std::ifstream in(arquivo);
  std::ostringstream texto;
  texto << in.rdbuf();
  return InterpretaMemoria(texto.str());
}

std::string Milhares(std::uint64_t n) {
  std::string digitos = std::to_string(n);
  std::string out;
  // Sets where the first dot falls: 8 digits give 2, so dots go before positions 2 and 5; 6 digits
  // give 0, so "123456" becomes "123.456".
  const int primeiro = static_cast<int>(digitos.size() % 3);
  for (size_t i = 0; i < digitos.size(); ++i) {
    if (i > 0 && static_cast<int>(i % 3) == primeiro) out += '.';
    out += digitos[i];
  }
  return out;
}

std::string LinhaPool(std::size_t tamanhoPool, const Memoria& m) {
  return "Tamanho Pool: " + std::to_string(tamanhoPool) + "\r\n" + "Memória fisica: " + Milhares(m.totalKb) +
         " KB\r\n" + "Memória disponível: " + std::to_string(m.cargaPercentual) + " %";
}

}  // namespace kalmoro::host
