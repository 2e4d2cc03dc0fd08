/*
 * Provides SQLite versions of two server SQL functions as callbacks registered on a connection.
 * The callbacks read their arguments through the sqlite3_value API. They return results with
 * SQLITE_TRANSIENT, so SQLite copies the local strings before those strings go out of scope.
 */
#include "data/rotinas_sqlite.h"

#include <sqlite3.h>

#include <string>

#include "data/texto.h"

namespace kalmoro::data {
namespace {

std::string TextoArg(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  // The text pointer is taken before the byte count, the order in which SQLite's count matches the
  // converted text. A null pointer gives an empty string.
  return p ? std::string(p, sqlite3_value_bytes(v)) : std::string();
}

void FuncRemoveAcentos(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // A null argument gives a null result, not an empty string.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const std::string r = RemoveAcentos(TextoArg(argv[0]));
  sqlite3_result_text64(ctx, r.data(), r.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// FC_Aut_Desc(codigo, modo, descricao, tipo): the authority's description;
// the description passed in when the code names no authority.
void FuncAutDesc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3* db = sqlite3_context_db_handle(ctx);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "select trim(Descricao) from Autoridades where Codigo = ?1", -1, &stmt,
                         nullptr) != SQLITE_OK) {
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    return;
  }
  // Only arguments 0 and 2 are read, and the code is taken as an integer whatever its stored type.
  sqlite3_bind_int64(stmt, 1, sqlite3_value_int64(argv[0]));
  std::string r;
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
    r.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
  } else if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
    r = TextoArg(argv[2]);
  } else {
    sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    sqlite3_finalize(stmt);
    return;
  }
  sqlite3_finalize(stmt);
  sqlite3_result_text64(ctx, r.data(), r.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void RegistraRotinasSqlite(sqlite3* db) {
  // remove_acentos depends only on its argument, so it is marked deterministic and innocuous;
  // FC_Aut_Desc reads a table and gets neither flag.
  const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function_v2(db, "remove_acentos", 1, det, nullptr, FuncRemoveAcentos, nullptr, nullptr,
                             nullptr);
  sqlite3_create_function_v2(db, "FC_Aut_Desc", 4, SQLITE_UTF8, nullptr, FuncAutDesc, nullptr, nullptr,
                             nullptr);
}

}  // namespace kalmoro::data
