/*
 * Builds and writes the service's unit file. The name is escaped into a single file name, the text
 * is assembled with quoted values, and the file is written beside its final place and then renamed
 * over it.
 */
#include "host/unidade_systemd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kalmoro::host {
namespace {

// Quotes a word for an ExecStart= or Environment= line.
std::string Aspas(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // A quote or backslash gets a backslash before it, and % is doubled so systemd does not expand
    // it: 50%"x becomes "50%%\"x".
    if (c == '"' || c == '\\') out += '\\';
    if (c == '%') out += '%';  // specifiers
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string DirUnidadesSystemd() {
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("KALMORO_SYSTEMD_DIR"); dir && *dir) return dir;
  return "/etc/systemd/system";
}

std::string NomeUnidade(const std::string& nomeServico) {
  std::string out;
  for (size_t i = 0; i < nomeServico.size(); ++i) {
    const auto c = static_cast<unsigned char>(nomeServico[i]);
    // A dot is kept except in first place, and bytes of 0x80 and up are always escaped, even when
    // isalnum accepts them in the current locale.
    const bool simples = std::isalnum(c) || c == '_' || c == ':' || (c == '.' && i > 0) || c == '-';
    if (simples && c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      // Every other byte becomes \x and two hex digits, so "../x" gives "\x2e.\x2fx.service" and
      // no slash survives.
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out + ".service";
}

std::string TextoUnidade(const IdentidadeServico& id, const std::string& executavel,
                         const std::string& dirPrograma) {
  std::string descricao;
  // A line break in the display name would end the Description line and start another setting, so
  // each one becomes a space.
  for (char c : id.exibicao) descricao += (c == '\n' || c == '\r') ? ' ' : c;
  return "[Unit]\n"
         "Description=" +
         descricao +
         "\n"
         "After=network-online.target postgresql.service\n"
         "Wants=network-online.target\n"
         "\n"
         "[Service]\n"
         "Type=simple\n"
         "Environment=" +
         Aspas("KALMORO_HOME=" + dirPrograma) +
         "\n"
         "WorkingDirectory=" +
         dirPrograma +
         "\n"
         "ExecStart=" +
         Aspas(executavel) +
         "\n"
         "KillSignal=SIGTERM\n"
         "TimeoutStopSec=60\n"
         "Restart=on-failure\n"
         "\n"
         "[Install]\n"
         "WantedBy=multi-user.target\n";
}

std::string InstalaUnidade(const IdentidadeServico& id, const std::string& executavel,
                           const std::string& dirPrograma) {
  const std::string caminho = DirUnidadesSystemd() + "/" + NomeUnidade(id.nome);
  const std::string temp = caminho + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("não foi possível gravar " + temp + ": " + std::strerror(errno));
    out << TextoUnidade(id, executavel, dirPrograma);
    out.flush();
    if (!out) throw std::runtime_error("não foi possível gravar " + temp);
  }
  std::error_code ec;
  std::filesystem::permissions(temp, std::filesystem::perms(0644), ec);
  // The rename replaces any older unit, so the final path never holds a half-written file; on
  // failure the temporary file is removed.
  std::filesystem::rename(temp, caminho, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("não foi possível gravar " + caminho + ": " + ec.message());
  }
  return caminho;
}

std::string RemoveUnidade(const IdentidadeServico& id) {
  const std::string caminho = DirUnidadesSystemd() + "/" + NomeUnidade(id.nome);
  std::error_code ec;
  // A unit that is not there is not an error: remove returns false without setting ec.
  if (!std::filesystem::remove(caminho, ec) && ec) {
    throw std::runtime_error("não foi possível remover " + caminho + ": " + ec.message());
  }
  return caminho;
}

}  // namespace kalmoro::host
