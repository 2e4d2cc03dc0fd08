#pragma once
// The server's SQL functions on SQLite, registered on every connection:
//   remove_acentos(text)         the RemoveAcentos folding (SQLite's upper()
//                                knows only ASCII)
//   FC_Aut_Desc(codigo, modo, descricao, tipo)   an authority's heading text
// The dictionary procedures "Inclui_Dic" and "Exclui_Palavras" write rows,
// which a function inside a SELECT must not do; ExecProc runs them in C++
// (rotinas_dicionario.h). PostgreSQL has all of these in the schema.
struct sqlite3;

namespace kalmoro::data {

void RegistraRotinasSqlite(sqlite3* db);

}  // namespace kalmoro::data
