/*
 * Locates this process's executable through /proc.
 */
#include "host/instancias.h"

#include <filesystem>

namespace kalmoro::host {

std::string ExecutavelAtual() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Falls back to the bare name "kalmoro" when the link cannot be read.
  return ec ? std::string("kalmoro") : exe.string();
}

}  // namespace kalmoro::host
