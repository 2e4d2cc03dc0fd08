#pragma once
// Column types from the engines' own type names ("VARCHAR(60)", "integer",
// "timestamp"). Stateless.
#include <string_view>

#include "data/connection.h"

namespace kalmoro::data {

// Fills type and size of `column` from a declared SQL type; an empty or
// unknown name leaves the type Unknown.
void ColumnFromDeclaredType(std::string_view declared, Column& column);

}  // namespace kalmoro::data
