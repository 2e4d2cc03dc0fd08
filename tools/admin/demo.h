#pragma once
// The demo library: three libraries, a few dozen patrons, a few hundred works
// with Portuguese titles and their stored MARC XML records, authorities,
// items, loans and reservations, and the keyword dictionary filled through
// "Inclui_Dic". Deterministic: the same rows every time. Written in one
// transaction on the configured database.
#include <ostream>

namespace kalmoro::admin {

void PreencheDemo(std::ostream& progresso);

}  // namespace kalmoro::admin
