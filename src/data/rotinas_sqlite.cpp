#include "data/rotinas_sqlite.h"

#include <sqlite3.h>

#include <string>

#include "data/texto.h"

namespace kalmoro::data {
namespace {

std::string TextoArg(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string(p, sqlite3_value_bytes(v)) : std::string();
}

void FuncRemoveAcentos(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string r = RemoveAcentos(TextoArg(argv[0]));
  sqlite3_result_text64(ctx, r.data(), r.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void RegistraRotinasSqlite(sqlite3* db) {
  const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function_v2(db, "remove_acentos", 1, det, nullptr, FuncRemoveAcentos, nullptr, nullptr,
                             nullptr);
}

}  // namespace kalmoro::data
