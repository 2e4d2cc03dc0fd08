/*
 * Asks stat about one path. DataArquivo turns st_mtim (seconds plus nanoseconds) into an Instante,
 * and TamanhoArquivo gives st_size for regular files only. A failed stat gives nothing or -1.
 */
#include "data/arquivos.h"

#include <sys/stat.h>

namespace kalmoro::data {

std::optional<Instante> DataArquivo(const std::string& arquivo) {
  struct stat st {};
  if (stat(arquivo.c_str(), &st) != 0) return std::nullopt;
  const auto desde = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  return Instante(std::chrono::duration_cast<Instante::duration>(desde));
}

int64_t TamanhoArquivo(const std::string& arquivo) {
  struct stat st {};
  if (stat(arquivo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

}  // namespace kalmoro::data
