#pragma once
// The PostgreSQL engine through libpq. Every session is set up the same way
// (UTF-8, the library's time zone, the library's schema first in the search
// path). A connection whose server went away (a restart) is noticed before it
// is handed out and opened again, so the server outlives database restarts.
// Not thread-safe: one caller at a time.
#include <memory>

#include "data/connection.h"

namespace kalmoro::data {

std::unique_ptr<Connection> OpenPostgres(const ConfigBanco& config);

}  // namespace kalmoro::data
