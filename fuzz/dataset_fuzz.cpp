// Fuzz target of the Bin2 dataset stream reader (UpdateData reads client
// deltas with it): any bytes either fail with a reason or read as a stream
// that writes and reads again to the same bytes. Nothing may crash, leak or
// read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/dataset/escritor_bin2.h"
#include "services/dataset/leitor_bin2.h"

using namespace kalmoro::services;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  dataset::StreamBin2 lido;
  wire::ErroDecodificacao erro;
  if (!dataset::LeStreamBin2(bytes, lido, erro)) {
    if (erro.oque.empty() || !lido.elementos.empty()) std::abort();
    return 0;
  }
  // Texts pass through UTF-8 and floats through double once, so the first
  // rewrite may differ from the input; from then on it must be stable.
  const std::string escrito = dataset::EscreveStream(lido);
  dataset::StreamBin2 relido;
  if (!dataset::LeStreamBin2(escrito, relido, erro)) std::abort();
  if (dataset::EscreveStream(relido) != escrito) std::abort();
  return 0;
}
