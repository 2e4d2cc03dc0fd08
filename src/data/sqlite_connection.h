#pragma once
// The SQLite engine: one database file, WAL journal, a busy timeout so that
// writers queue instead of failing, and the server's SQL functions
// (accent folding, the dictionary routines, authority headings) registered on
// every connection. Not thread-safe: one caller at a time.
#include <cstdint>
#include <memory>
#include <string>

#include "data/connection.h"

struct sqlite3;

namespace kalmoro::data {

// How long a statement waits for another connection's write lock.
inline constexpr int kSqliteBusyTimeoutMs = 30000;

std::unique_ptr<Connection> OpenSqlite(const std::string& path, bool create);

// Inserts the rows of a one-column query into `tabela`: the query is read
// first and the rows written afterwards in one short transaction (or in the
// connection's own, when one is open). Raises EDatabaseError.
std::int64_t InsereConsultaSqlite(Connection& connection, const std::string& tabela, const std::string& coluna,
                                  const std::string& consulta);

// The raw handle of a SQLite connection (routines that run on it); null for
// other engines.
sqlite3* SqliteHandle(Connection& connection);

}  // namespace kalmoro::data
