#pragma once
// Reads a Bin2 dataset stream back into values: the tests, kalmoro-call and
// UpdateData read what travels with it. The bytes come from outside, so
// nothing in them can make it crash or allocate without bound: every count
// is checked against the bytes left, and the first fault is reported with
// its offset. Stateless and thread-safe.
#include <string_view>

#include "services/dataset/tipos.h"
#include "services/wire/bytes.h"

namespace kalmoro::services::dataset {

// Reads the index first and each element at its offset, in index order;
// every body must end exactly where the next one (or the index) begins.
// Data rows are decoded with the type codes of the data part's field list.
// On failure returns false and fills `erro` (offsets from byte 0).
bool LeStreamBin2(std::string_view bytes, StreamBin2& stream, wire::ErroDecodificacao& erro);

}  // namespace kalmoro::services::dataset
