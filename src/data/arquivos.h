#pragma once
// Facts about files on disk: modification time and size. Stateless and
// thread-safe.
#include <cstdint>
#include <optional>
#include <string>

#include "data/clock.h"

namespace kalmoro::data {

// Last modification of the file; nothing when it does not exist or cannot
// be read.
std::optional<Instante> DataArquivo(const std::string& arquivo);

// Size of the file in bytes; -1 when it does not exist, cannot be read or is
// not a regular file.
int64_t TamanhoArquivo(const std::string& arquivo);

}  // namespace kalmoro::data
