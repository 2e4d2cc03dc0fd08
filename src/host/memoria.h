#pragma once
// Memory figures of the machine for the pool line of the daily log and the
// status page, from /proc/meminfo, and the number formats they are written
// in. Stateless.
#include <cstdint>
#include <string>

namespace kalmoro::host {

struct Memoria {
  std::uint64_t totalKb = 0;       // physical memory
  std::uint64_t disponivelKb = 0;  // MemAvailable
  int cargaPercentual = 0;         // share in use, 0-100
};

// Reads `arquivo` (/proc/meminfo); zeros when it cannot be read.
Memoria LeMemoria(const std::string& arquivo = "/proc/meminfo");
// The figures from the text of a meminfo file.
Memoria InterpretaMemoria(const std::string& texto);

// 16318412 -> "16.318.412" (pt-BR thousands separator).
std::string Milhares(std::uint64_t n);

// "Tamanho Pool: n" CR LF "Memória fisica: m KB" CR LF "Memória disponível: p %"
std::string LinhaPool(std::size_t tamanhoPool, const Memoria& m);

}  // namespace kalmoro::host
