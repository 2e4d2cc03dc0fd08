#pragma once
// The one writer of the server's plain-text logs ("LogError.txt",
// "Log_Init.txt", ...), all in the "temp" folder of the program directory.
// One process-wide lock is held while an entry is written, so entries from
// concurrent threads never interleave. Entries end their lines with CR LF,
// as the desktop tools that read these files expect; the text is UTF-8.
#include <string>

namespace kalmoro::data {

// Appends one entry to `arquivo` (a file name inside DirTemp()):
//   prefixo + titulo CR LF
//   "Data: " dd/mm/yyyy "; Hora: " hh:nn:ss CR LF
//   status + detalhe CR LF
//   CR LF
// Empty arguments contribute nothing. When the temp folder cannot be created
// the entry goes to the program directory itself. Throws std::runtime_error
// when the file cannot be written.
void LogErro(const std::string& titulo, const std::string& detalhe, const std::string& arquivo,
             const std::string& prefixo, const std::string& status);

// Full path of the log file `arquivo` as LogErro would write it.
std::string CaminhoLog(const std::string& arquivo);

}  // namespace kalmoro::data
