#pragma once
// "Bib.ini", the small file in the program directory that names the
// installation: section [REGISTRO], key CHAVE. A missing file or key gives
// the default "Biblioteca"; a file that exists but cannot be read or parsed
// is an ErroConfiguracao. Stateless.
#include <string>

namespace kalmoro::host {

inline constexpr char kChavePadrao[] = "Biblioteca";

// CHAVE from the file at `caminho`.
std::string LeChaveBibIni(const std::string& caminho);

}  // namespace kalmoro::host
