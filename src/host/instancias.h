#pragma once
// The path of this process's executable (for the unit file and the count
// of running instances). Stateless.
#include <string>

namespace kalmoro::host {

std::string ExecutavelAtual();

}  // namespace kalmoro::host
