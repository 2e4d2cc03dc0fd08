#pragma once
// "Inclui_Dic" and "Exclui_Palavras" for engines without stored procedures
// (SQLite): the same rows as the PL/pgSQL routines of the schema. Each call
// is one transaction of its own, or a savepoint inside the caller's.
// Stateless; the caller owns the connection.
#include <string>
#include <string_view>
#include <vector>

#include "data/connection.h"

namespace kalmoro::data {

// The words of a comma text: words joined by commas, a word in double
// quotes when it holds a blank or control character (inner quotes doubled).
std::vector<std::string> PalavrasDaLista(std::string_view lista);

// Runs the routine `nome` with its eleven bound values when this engine has
// it in C++; false when the name is not one of these routines.
bool ExecutaRotinaLocal(Connection& conexao, const std::string& nome, const Params& argumentos);

}  // namespace kalmoro::data
