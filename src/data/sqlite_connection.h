#pragma once
// The SQLite engine: one database file, WAL journal, a busy timeout so that
// writers queue instead of failing, and the server's SQL functions
// (accent folding, the dictionary routines, authority headings) registered on
// every connection. Not thread-safe: one caller at a time.
#include <memory>
#include <string>

#include "data/connection.h"

struct sqlite3;

namespace kalmoro::data {

// How long a statement waits for another connection's write lock.
inline constexpr int kSqliteBusyTimeoutMs = 30000;

std::unique_ptr<Connection> OpenSqlite(const std::string& path, bool create);

// The raw handle of a SQLite connection (routines that run on it); null for
// other engines.
sqlite3* SqliteHandle(Connection& connection);

}  // namespace kalmoro::data
