/*
 * Reports the version numbers compiled into the program, and answers version-resource item queries
 * only when the file named is the running program itself.
 */
#include "data/versao.h"

#include <filesystem>
#include <system_error>

#include "kalmoro/version.h"

namespace kalmoro::data {
namespace {

constexpr const char* kPrograma = "kalmoro";

bool EhOProprioPrograma(const std::string& arquivo) {
  namespace fs = std::filesystem;
  // An empty name counts as the program itself.
  if (arquivo.empty()) return true;
  const fs::path caminho(arquivo);
  // A bare match on the file name is enough, in any directory: "/any/dir/kalmoro" qualifies.
  if (caminho.filename() == kPrograma) return true;
  std::error_code ec;
  const auto proprio = fs::read_symlink("/proc/self/exe", ec);
  // Resolves the running executable through the Linux /proc link and compares file identity. Any
  // error, such as a missing file or no /proc, gives false.
  return !ec && fs::equivalent(caminho, proprio, ec) && !ec;
}

}  // namespace

Versao VersaoPrograma() {
  return {KALMORO_VERSION_MAJOR, KALMORO_VERSION_MINOR, KALMORO_VERSION_RELEASE, KALMORO_VERSION_BUILD};
}

std::string TextoVersao(const Versao& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.release) + "." +
         std::to_string(v.build);
}

std::string InfoVersao(const std::string& arquivo, int item) {
  if (!EhOProprioPrograma(arquivo)) return {};
  // Items 1, 5 and 9, like every number not listed, give an empty text.
  switch (item) {
    case 2:
      return "Kalmoro application server";
    case 3:
    case 8:
      return KALMORO_VERSION_TEXT;
    case 4:
    case 6:
      return kPrograma;
    case 7:
      return "Kalmoro";
    default:
      return {};
  }
}

}  // namespace kalmoro::data
