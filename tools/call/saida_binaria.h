#pragma once
// Hook for showing a Binary answer in a readable form (a dataset stream as a
// table, for instance). Whoever knows such a form sets the hook from its own
// file in tools/call/ during static initialisation; when it returns false the
// answer is shown as base64.
#include <functional>
#include <ostream>
#include <string>

namespace kalmoro::call {

using ImpressoraBinario = std::function<bool(const std::string& bytes, std::ostream& saida)>;
ImpressoraBinario& ImpressoraDeBinario();

}  // namespace kalmoro::call
