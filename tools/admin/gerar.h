#pragma once
// kalmoro-admin gerar TARGET --obras N [--semente S] [--bibliotecas B]
//
// Writes N generated works (tools/gerador) into the library at TARGET,
// creating an empty library first when the target holds none; the works are
// not indexed (kalmoro-admin reindex does that). Progress on standard error.
#include <ostream>
#include <string>
#include <vector>

namespace kalmoro::admin {

int Gera(const std::vector<std::string>& args);

// The demo library's generated part: a couple of hundred works, issues and
// articles after the demo's own rows, indexed with TDicionario. Runs on the
// configured database.
void AcrescentaCatalogoDemo(std::ostream& progresso);

}  // namespace kalmoro::admin
