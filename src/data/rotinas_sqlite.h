#pragma once
// The server's SQL functions on SQLite, registered on every connection:
//   remove_acentos(text)         the RemoveAcentos folding (SQLite's upper()
//                                knows only ASCII)
//   FC_Aut_Desc(codigo, modo, descricao, tipo)   an authority's heading text
//   Inclui_Dic(...), Exclui_Palavras(...)        the dictionary routines,
//                                eleven arguments, as select Inclui_Dic(...)
// PostgreSQL has the same routines in the schema (PL/pgSQL).
struct sqlite3;

namespace kalmoro::data {

void RegistraRotinasSqlite(sqlite3* db);

}  // namespace kalmoro::data
