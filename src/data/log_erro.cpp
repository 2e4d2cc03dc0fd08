/*
 * Appends log entries to files in the temp folder, falling back to the program folder, with one
 * mutex serialising the writes.
 */
#include "data/log_erro.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "data/clock.h"
#include "data/paths.h"

namespace kalmoro::data {
namespace {

std::mutex g_logMutex;

}  // namespace

std::string CaminhoLog(const std::string& arquivo) {
  std::error_code ec;
  const std::string temp = DirTemp();
  // The error_code overload does not throw. Any failure sends the log to DirPrograma() instead.
  std::filesystem::create_directories(temp, ec);
  if (ec) return DirPrograma() + arquivo;
  return temp + arquivo;
}

void LogErro(const std::string& titulo, const std::string& detalhe, const std::string& arquivo,
             const std::string& prefixo, const std::string& status) {
  const DataHora agora = HoraLocalAgora();
  std::string entrada = prefixo + titulo + "\r\n" + "Data: " + FormataData(agora) +
                        "; Hora: " + FormataHora(agora) + "\r\n" + status + detalhe + "\r\n\r\n";

  // The entry is built before the lock is taken, so only the path lookup and the file write are
  // serialised.
  std::lock_guard lock(g_logMutex);
  const std::string caminho = CaminhoLog(arquivo);
  std::ofstream out(caminho, std::ios::binary | std::ios::app);
  if (!out) throw std::runtime_error("Não foi possível gravar o arquivo de log " + caminho);
  out.write(entrada.data(), static_cast<std::streamsize>(entrada.size()));
  out.flush();
  // Checked again after the flush, because a write error may only show up when the buffer reaches
  // the file.
  if (!out) throw std::runtime_error("Não foi possível gravar o arquivo de log " + caminho);
}

}  // namespace kalmoro::data
