/*
 * Implements the query functions on top of pooled connections. Each call takes a connection, runs
 * one statement through Connection::Execute and reduces the Result to what the caller asked for.
 * NaConexao wraps the run so that a database error is logged through LogErroSql before it is
 * raised again. SqlProc and ExecProc build and run stored-procedure calls, and on SQLite they hand
 * the dictionary routines to C++. The scalar readers go through PrimeiroValor, so an empty result
 * reads as a null value.
 */
#include "data/query.h"

#include <charconv>

#include "data/erro_banco.h"
#include "data/log_erro.h"
#include "data/pool.h"
#include "data/rotinas_dicionario.h"
#include "data/sql_params.h"
#include "data/sqlite_connection.h"

namespace kalmoro::data {
namespace {

// Gives a single text parameter named pValue; the sentinel gives an empty list, so a statement
// without parameters binds nothing.
Params ParamValue(const std::string& paramValue) {
  if (paramValue == kSemParametro) return {};
  return {Param{"pValue", Value::Text(paramValue)}};
}

// Runs `executa` on a pooled connection; a failure of the statement `sql`
// itself is logged under `titulo` (when given) and raised again.
template <typename F>
auto NaConexao(const std::string& titulo, const std::string& sql, F&& executa) {
  // The connection is taken before the try, so failing to get one raises its error without a log
  // entry.
  PooledConnection c = ConexaoDaConsulta();
  try {
    return executa(*c);
  } catch (const ParameterError&) {
    throw;
  } catch (const ConnectionError&) {
    throw;
  } catch (const EDatabaseError& e) {
    if (!titulo.empty()) LogErroSql(titulo, e.what(), sql);
    throw;
  }
}

Result Executa(const std::string& titulo, const std::string& sql, const Params& params) {
  return NaConexao(titulo, sql, [&](Connection& c) { return c.Execute(sql, params); });
}

// A static null stands in for a missing cell, so an empty result or an empty first row reads as a
// null Value rather than failing.
const Value& PrimeiroValor(const Result& r) {
  static const Value kNull;
  if (r.rows.empty() || r.rows[0].empty()) return kNull;
  return r.rows[0][0];
}

}  // namespace

void LogErroSql(const std::string& titulo, const std::string& mensagem, const std::string& sql) {
  try {
    LogErro(titulo, mensagem + "\r\n" + "SQL: " + sql, "LogError.txt", "Rotina/Tabela: ", "Erro: ");
  } catch (...) {
    // The statement's own error is what the caller must see.
  }
}

int CountQuery(const std::string& sql, const std::string& paramValue) {
  // The 64-bit first cell is narrowed to int.
  return static_cast<int>(
      PrimeiroValor(Executa("CountQuery (Kalmoro)", sql, ParamValue(paramValue))).AsInteger());
}

double FloatQuery(const std::string& sql) {
  return PrimeiroValor(Executa("FloatQuery (Kalmoro)", sql, {})).AsReal();
}

TDateTime DateQuery(const std::string& sql) {
  // An empty title makes NaConexao skip the log entry, so every DateQuery failure is raised
  // unlogged.
  return DataHoraDeValor(PrimeiroValor(Executa("", sql, {})));
}

void StringQuery(const std::string& sql, std::string& resultado) {
  try {
    resultado = PrimeiroValor(Executa("StringQuery (Kalmoro)", sql, {})).AsText();
  } catch (...) {
    // The string is cleared before the rethrow, so the caller's variable never keeps a stale value
    // after a failure.
    resultado.clear();
    throw;
  }
}

std::string StringQuery(const std::string& sql) {
  std::string r;
  StringQuery(sql, r);
  return r;
}

std::int64_t ExecQuery(const std::string& sql, const std::string& paramValue) {
  return Executa("ExecQuery (Kalmoro)", sql, ParamValue(paramValue)).affected;
}

std::int64_t InsereConsulta(const std::string& tabela, const std::string& coluna, const std::string& consulta) {
  const std::string sql = "Insert into " + tabela + " (" + coluna + ") " + consulta;
  return NaConexao("ExecQuery (Kalmoro)", sql, [&](Connection& c) -> std::int64_t {
    // On SQLite the SELECT runs first and its rows are inserted one by one; other engines run the
    // single "Insert ... select". Both paths go through NaConexao, so a failure is logged with the
    // combined statement text.
    if (c.motor() == Motor::SQLite) return InsereConsultaSqlite(c, tabela, coluna, consulta);
    return c.Execute(sql).affected;
  });
}

std::int64_t ExecQueryMemo(const std::string& sql, const std::vector<std::string>& valores) {
  Params params;
  params.reserve(valores.size());
  // Example: {"a","b"} binds p1="a" and p2="b".
  for (size_t i = 0; i < valores.size(); ++i) {
    params.push_back({"p" + std::to_string(i + 1), Value::Text(valores[i])});
  }
  return Executa("ExecQuery Memo (Kalmoro)", sql, params).affected;
}

Result ExecQueryParams(const std::string& sql, const Params& params) {
  return Executa("ExecQuery (Kalmoro)", sql, params);
}

std::string SqlProc(const std::string& nome, const std::vector<ArgumentoProc>& argumentos, Params& params) {
  // Only ASCII letters, digits and underscore are accepted, because the name is pasted into the
  // SQL text rather than bound.
  for (char c : nome) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok || nome.empty()) throw ParameterError("Nome de procedimento inválido: " + nome);
  }
  // Example: "Inclui_Dic" with two arguments gives "select " + RotinaBanco("Inclui_Dic") + "(:p1,
  // :p2)".
  std::string sql = "select " + RotinaBanco(nome) + "(";
  for (size_t i = 0; i < argumentos.size(); ++i) {
    const std::string name = "p" + std::to_string(i + 1);
    sql += (i ? ", :" : ":") + name;
    const ArgumentoProc& a = argumentos[i];
    if (!a.inteiro) {
      params.push_back({name, Value::Text(a.valor)});
      continue;
    }
    long long v = 0;
    const char* b = a.valor.data();
    const char* e = b + a.valor.size();
    // std::from_chars does not accept a leading '+', so one is skipped and "+42" gives 42. Text
    // with trailing characters ("4x"), text with no digits, or a value outside long long raises
    // ParameterError.
    if (b != e && *b == '+') ++b;
    auto res = std::from_chars(b, e, v);
    if (res.ec != std::errc() || res.ptr != e) {
      throw ParameterError("'" + a.valor + "' is not a valid integer value");
    }
    params.push_back({name, Value::Integer(v)});
  }
  sql += ")";
  return sql;
}

void ExecProc(const std::string& nome, const std::vector<ArgumentoProc>& argumentos) {
  Params params;
  const std::string sql = SqlProc(nome, argumentos, params);
  PooledConnection c = ConexaoDaConsulta();
  // When ExecutaRotinaLocal does not know the name, the generated select runs just as on other
  // engines. Errors here do not pass through NaConexao and are never logged.
  if (c->motor() == Motor::SQLite && ExecutaRotinaLocal(*c, nome, params)) return;
  c->Execute(sql, params);
}

}  // namespace kalmoro::data
