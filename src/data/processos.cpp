/*
 * Counts the running processes of one program by walking the all-digit entries of /proc and
 * comparing each one's program name with the wanted name, ignoring letter case. NomeExecutavel
 * finds that name from the exe link when it can be read. Otherwise it uses the file part of the
 * first argument in cmdline, and as a last resort the comm file.
 */
#include "data/processos.h"

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kalmoro::data {
namespace {

namespace fs = std::filesystem;

std::string NomeExecutavel(const fs::path& dirProcesso) {
  std::error_code ec;
  const auto exe = fs::read_symlink(dirProcesso / "exe", ec);
  if (!ec) {
    std::string nome = exe.filename().string();
    // The link of a program replaced on disk ends in " (deleted)".
    constexpr std::string_view kApagado = " (deleted)";
    // A name that is exactly " (deleted)" is kept whole; "foo (deleted)" becomes "foo".
    if (nome.size() > kApagado.size() && nome.ends_with(kApagado)) {
      nome.resize(nome.size() - kApagado.size());
    }
    return nome;
  }
  std::ifstream cmdline(dirProcesso / "cmdline", std::ios::binary);
  std::string argv0;
  std::getline(cmdline, argv0, '\0');
  if (!argv0.empty()) return fs::path(argv0).filename().string();
  std::ifstream comm(dirProcesso / "comm");
  std::string nome;
  std::getline(comm, nome);
  return nome;
}

}  // namespace

int ContaProcessos(const std::string& executavel) {
  int total = 0;
  std::error_code ec;
  // An error opening or stepping through /proc ends the walk, and the count found so far is
  // returned.
  for (fs::directory_iterator it("/proc", ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    // Only all-digit entries are processes; "self" and the other /proc files are skipped.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string nome = NomeExecutavel(it->path());
    if (!nome.empty() && strcasecmp(nome.c_str(), executavel.c_str()) == 0) ++total;
  }
  return total;
}

}  // namespace kalmoro::data
