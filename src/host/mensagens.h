#pragma once
// The outlets of the start-up: the trace "Log_Init.txt", the daily log and
// the texts the desktop program showed in message boxes. In the foreground
// those texts go to standard error (a CR inside a text becomes a line
// break there); as a service (under systemd) they go to the trace only.
// Writing a log never stops the server: failures to write are swallowed.
// Thread-safe (the log writer holds its own lock).
#include <string>

namespace kalmoro::host {

inline constexpr char kArquivoInit[] = "Log_Init.txt";
inline constexpr char kPrefixoErro[] = "KalMoro: ";
inline constexpr char kStatusErro[] = "Erro: ";
inline constexpr char kTituloRegistro[] = "Lendo registro";

// Service mode: set once in the entry sequence.
void DefineModoServico(bool servico);
bool ModoServico();

// True when systemd started this process (INVOCATION_ID or NOTIFY_SOCKET).
bool IniciadoPeloSystemd();

// One trace entry (step, detail, status, prefix) in "Log_Init.txt".
void LogInit(const std::string& passo, const std::string& detalhe = "", const std::string& status = "OK",
             const std::string& prefixo = "");

// A message-box text: stderr in the foreground; in service mode a trace
// entry with `titulo`, prefix "KalMoro: " and status "Erro: ".
void Mostra(const std::string& texto, const std::string& titulo = kTituloRegistro);

// A text that must reach the operator whatever the mode (a setting that
// stops the start-up, a warning about file permissions): stderr always,
// plus a trace entry with `status`.
void Avisa(const std::string& texto, const std::string& status = kStatusErro,
           const std::string& titulo = kTituloRegistro);

// Name of the daily log of a day: "LOG1_yymmdd.log".
std::string NomeLogDiario(int ano, int mes, int dia);

// Appends an entry to today's daily log:
//   "Data: " dd/mm/yyyy "; Hora: " hh:nn:ss CR LF texto CR LF CR LF
void LogDiario(const std::string& texto);

}  // namespace kalmoro::host
