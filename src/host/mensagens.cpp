/*
 * Writes start-up messages to the trace file or standard error depending on service mode, and
 * appends dated entries to the daily log.
 */
#include "host/mensagens.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "data/clock.h"
#include "data/log_erro.h"

namespace kalmoro::host {
namespace {

std::atomic<bool> g_servico{false};
// Serialises appends to the daily log, so entries from different threads never interleave.
std::mutex g_diario;

// A CR LF pair becomes two line feeds, so it shows as a blank line on the terminal.
std::string ParaTerminal(std::string texto) {
  for (char& c : texto) {
    if (c == '\r') c = '\n';
  }
  return texto;
}

}  // namespace

void DefineModoServico(bool servico) {
  g_servico = servico;
}
bool ModoServico() {
  return g_servico;
}

bool IniciadoPeloSystemd() {
  const char* id = std::getenv("INVOCATION_ID");
  const char* notify = std::getenv("NOTIFY_SOCKET");
  // An empty variable counts as unset.
  return (id && *id) || (notify && *notify);
}

void LogInit(const std::string& passo, const std::string& detalhe, const std::string& status,
             const std::string& prefixo) {
  // Any exception from the trace writer is swallowed, so logging never stops the caller.
  try {
    data::LogErro(passo, detalhe, kArquivoInit, prefixo, status);
  } catch (...) {
  }
}

void Mostra(const std::string& texto, const std::string& titulo) {
  if (ModoServico()) {
    LogInit(titulo, texto, kStatusErro, kPrefixoErro);
  } else {
    std::fprintf(stderr, "%s\n", ParaTerminal(texto).c_str());
    std::fflush(stderr);
  }
}

void Avisa(const std::string& texto, const std::string& status, const std::string& titulo) {
  std::fprintf(stderr, "%s\n", ParaTerminal(texto).c_str());
  std::fflush(stderr);
  LogInit(titulo, texto, status, kPrefixoErro);
}

std::string NomeLogDiario(int ano, int mes, int dia) {
  char nome[32];
  // The year is taken modulo 100, so only its last two digits appear in the name.
  std::snprintf(nome, sizeof nome, "LOG1_%02d%02d%02d.log", ano % 100, mes, dia);
  return nome;
}

void LogDiario(const std::string& texto) {
  const data::DataHora agora = data::HoraLocalAgora();
  // The entry is built before taking the lock, so the locked section only opens the file and
  // writes.
  const std::string entrada = "Data: " + data::FormataData(agora) + "; Hora: " + data::FormataHora(agora) +
                              "\r\n" + texto + "\r\n\r\n";
  std::lock_guard lock(g_diario);
  // The file is opened per entry in binary append mode, so CR LF is written unchanged; if it
  // cannot be opened the entry is dropped.
  std::ofstream out(data::CaminhoLog(NomeLogDiario(agora.ano, agora.mes, agora.dia)),
                    std::ios::binary | std::ios::app);
  if (out) out.write(entrada.data(), static_cast<std::streamsize>(entrada.size()));
}

}  // namespace kalmoro::host
