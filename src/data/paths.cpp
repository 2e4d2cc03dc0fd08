/*
 * Keeps the program directory in one mutex-guarded string that is filled on first read: from
 * KALMORO_HOME when set and non-empty, else the folder of the running executable, else the working
 * directory. DefineDirPrograma overwrites it and DirTemp builds on it.
 */
#include "data/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace kalmoro::data {
namespace {

std::mutex g_mutex;
std::string g_dir;

std::string ComBarra(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string DirInicial() {
  if (const char* home = std::getenv("KALMORO_HOME"); home && *home) {
    return ComBarra(home);
  }
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ComBarra(std::filesystem::current_path().string());
  return ComBarra(exe.parent_path().string());
}

}  // namespace

std::string DirPrograma() {
  std::lock_guard lock(g_mutex);
  // An empty string means not yet resolved; ComBarra never returns an empty string, so the lookup
  // runs at most once.
  if (g_dir.empty()) g_dir = DirInicial();
  return g_dir;
}

void DefineDirPrograma(const std::string& dir) {
  std::lock_guard lock(g_mutex);
  g_dir = ComBarra(dir);
}

std::string DirTemp() { return DirPrograma() + "temp/"; }

}  // namespace kalmoro::data
