#pragma once
// The record document of a portal page: `Ficha` (`Tipo`, `Registro`) per
// record with fields that carry a `Valor` only, each present only when its
// value is not blank (CODIGO always; the fixed MIDIA of articles and
// chapters always). Pages of 10; legislation entries are skipped without
// taking an ordinal; the call number in the default order. Thread-safe.
#include <string>

namespace kalmoro::search {

std::string MontaFichasPortal(const std::string& sCodigos);

}  // namespace kalmoro::search
