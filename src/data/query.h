#pragma once
// The query functions every database access of the business code goes
// through. Each takes a connection from the pool for one statement and gives
// it back; there is no transaction across calls (see transacao.h for that).
//
// Parameter convention: a value is text; the exact text "sem parametro"
// (letter case counts) means that the statement has no parameter, any other
// text (the empty one too) is bound as a string to ":pValue". Long texts are
// always bound whole.
//
// A statement the database rejects is written to "LogError.txt" (prefix
// "Rotina/Tabela: ", the function's title, status "Erro: ", the engine's
// message + CR LF + "SQL: " + the statement) and the same error is raised
// again (EDatabaseError). Failures before the statement runs (no connection,
// a parameter the statement lacks) and every failure of DateQuery and
// ExecProc are raised without an entry. Null or missing values are never an
// error: 0, 0.0, date 0, "".
//
// Thread-safe: any thread may call these at any time.
#include <cstdint>
#include <string>
#include <vector>

#include "data/connection.h"
#include "data/tdatetime.h"

namespace kalmoro::data {

inline constexpr const char* kSemParametro = "sem parametro";

// The first column of the first row.
int CountQuery(const std::string& sql, const std::string& paramValue = kSemParametro);
double FloatQuery(const std::string& sql);
TDateTime DateQuery(const std::string& sql);
// `resultado` is emptied before the error is raised when the statement fails.
void StringQuery(const std::string& sql, std::string& resultado);
std::string StringQuery(const std::string& sql);

// Runs a command; answers the number of rows it changed.
std::int64_t ExecQuery(const std::string& sql, const std::string& paramValue = kSemParametro);

// "Insert into <tabela> (<coluna>) <consulta>", logged like ExecQuery;
// answers the rows written. On SQLite the query is read before the write
// lock is taken, so a long search does not hold every other writer back.
std::int64_t InsereConsulta(const std::string& tabela, const std::string& coluna, const std::string& consulta);

// Runs a command whose parameters are :p1 .. :pN; valores[i] is bound to
// p(i+1). An empty list binds nothing.
std::int64_t ExecQueryMemo(const std::string& sql, const std::vector<std::string>& valores);

// One argument of a stored procedure: its text, and whether the procedure
// takes it as an integer (converted from the text) or as a string.
struct ArgumentoProc {
  std::string valor;
  bool inteiro = false;
};
inline ArgumentoProc ArgTexto(std::string v) {
  return {std::move(v), false};
}
inline ArgumentoProc ArgInteiro(long long v) {
  return {std::to_string(v), true};
}

// Runs a statement with any number of bound parameters and answers its rows
// (RETURNING) and changed-row count; logged like ExecQuery.
Result ExecQueryParams(const std::string& sql, const std::vector<Param>& params);

// Calls a stored procedure of the library database ("Inclui_Dic", ...),
// with the schema owner in front where the engine has one.
void ExecProc(const std::string& nome, const std::vector<ArgumentoProc>& argumentos);

// The statement ExecProc runs, with its parameters appended to `params`.
std::string SqlProc(const std::string& nome, const std::vector<ArgumentoProc>& argumentos,
                    std::vector<Param>& params);

// The error-log entry of a failed statement (the query functions' own; also
// for callers that run statements by other means and log alike).
void LogErroSql(const std::string& titulo, const std::string& mensagem, const std::string& sql);

}  // namespace kalmoro::data
