#include "host/instancias.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "host/registro.h"

namespace kalmoro::host {
namespace {

std::string NomeArquivo(const std::string& caminho) {
  std::string nome = caminho.substr(caminho.find_last_of('/') + 1);
  // A replaced executable reads "kalmoro (deleted)".
  const std::string apagado = " (deleted)";
  if (nome.size() > apagado.size() && nome.compare(nome.size() - apagado.size(), apagado.size(), apagado) == 0) {
    nome.resize(nome.size() - apagado.size());
  }
  return Minusculas(nome);
}

}  // namespace

std::string ExecutavelAtual() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("kalmoro") : exe.string();
}

int ContaInstancias(const std::string& executavel, const std::string& dirProc) {
  const std::string nosso = NomeArquivo(executavel);
  int total = 0;
  std::error_code ec;
  for (const auto& entrada : std::filesystem::directory_iterator(dirProc, ec)) {
    const std::string pid = entrada.path().filename().string();
    if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
    std::error_code e2;
    const auto exe = std::filesystem::read_symlink(entrada.path() / "exe", e2);
    std::string nome;
    if (!e2) {
      nome = NomeArquivo(exe.string());
    } else {
      // Processes of other users hide their exe link; their comm is visible
      // (cut to 15 characters by the kernel).
      std::ifstream comm(entrada.path() / "comm");
      std::getline(comm, nome);
      nome = Minusculas(nome);
      if (nome.empty() || nome != nosso.substr(0, 15)) continue;
      ++total;
      continue;
    }
    if (nome == nosso) ++total;
  }
  return total;
}

}  // namespace kalmoro::host
