#pragma once
// Creating the library database: the tables, indexes, starting rows and
// stored routines of schema/biblioteca.sql, written for the engine of the
// connection. Stateless; the caller owns the connection.
#include <string>

#include "data/connection.h"

namespace kalmoro::data {

// The schema script as the engine takes it (markers replaced, the other
// engine's sections left out).
std::string ScriptBiblioteca(Motor motor);

// Applies the script in one transaction: all of it or nothing.
void CriaBiblioteca(Connection& conexao);

// True when the database already holds a library (table Obras exists).
bool ExisteBiblioteca(Connection& conexao);

}  // namespace kalmoro::data
