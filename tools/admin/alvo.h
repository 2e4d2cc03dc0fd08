#pragma once
// Where kalmoro-admin writes a library: a SQLite file path, or a PostgreSQL
// connection string ("postgresql://..." / "postgres://..." URIs, or libpq
// "key=value" text). Creating one refuses to touch an existing library unless
// forced; forced, it drops the library's tables first.
#include <string>

#include "data/database.h"

namespace kalmoro::admin {

data::ConfigBanco ConfigDoAlvo(const std::string& alvo);

// A whole command-line number ("12", "-3"); false for anything else.
bool LeNumero(const std::string& texto, long long& valor);

// Prepares an empty library at the target (schema, starting rows, routines).
// Throws std::runtime_error with a message for the user.
void CriaBibliotecaVazia(const data::ConfigBanco& config, bool forcar);

}  // namespace kalmoro::admin
