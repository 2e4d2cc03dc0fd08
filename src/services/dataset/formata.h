#pragma once
// Human-readable forms of a dataset stream, for kalmoro-call: a text table
// per dataset (and a line per change of a delta), or JSON. Stateless and
// thread-safe.
#include <string>

#include "services/dataset/tipos.h"

namespace kalmoro::services::dataset {

// One value as the table shows it: dates "dd/mm/yyyy[ hh:nn:ss]", money with
// its decimals, bytes by their count, null as "NULL".
std::string TextoValor(TipoDado tipo, const Valor& valor);

std::string FormataTabela(const StreamBin2& stream);

// [{"elemento": "dataset", "nome": ..., "campos": [{"nome", "tipo",
// "tamanho"}], "linhas": [[...], ...]}, {"elemento": "delta", ...}]
// Numbers stay numbers, dates are ISO texts, bytes are hexadecimal texts.
std::string FormataJson(const StreamBin2& stream);

}  // namespace kalmoro::services::dataset
