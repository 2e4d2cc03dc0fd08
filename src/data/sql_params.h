#pragma once
// Finds the ":name" parameters of a statement and rewrites them in the
// engine's positional form ("?NNN" for SQLite, "$n" for PostgreSQL). Texts
// in quotes, quoted identifiers, comments, PostgreSQL casts ("::int") and
// dollar-quoted bodies are left alone. Stateless and thread-safe.
#include <string>
#include <string_view>
#include <vector>

#include "data/connection.h"

namespace kalmoro::data {

struct TranslatedSql {
  std::string text;                // the statement with positional markers
  std::vector<std::string> names;  // distinct names in order of first use; marker i+1 is names[i]
};

TranslatedSql TranslateParams(std::string_view sql, Motor motor);

// The values in marker order: names match without regard to letter case;
// names the caller did not bind are null. Throws ParameterError for a bound
// name the statement lacks.
std::vector<const Value*> OrderParams(const TranslatedSql& sql, const Params& params);

}  // namespace kalmoro::data
