#pragma once
// Encoding of one value of the stream by its type code (rows of datasets,
// halves of delta changes). Shared by the writer and the reader; stateless.
#include "services/dataset/tipos.h"
#include "services/wire/bytes.h"

namespace kalmoro::services::dataset {

// Throws std::invalid_argument when the value does not fit the type (a text
// in an integer field, 70000 in a SmallInt): a fault of the caller.
void EscreveValor(wire::Escritor& w, TipoDado tipo, const Valor& valor);

// Reports failures through the reader (truncated bytes, an odd UTF-16 byte
// count, a code without an encoding).
bool LeValor(wire::Leitor& r, TipoDado tipo, Valor& valor);

// Bytes of a null bitmap for `campos` fields.
inline std::size_t BytesMapa(std::size_t campos) {
  return (campos + 7) / 8;
}

}  // namespace kalmoro::services::dataset
