#pragma once
// TServSQL: the remote SQL service of the desktop clients. They send SQL
// text of their own and get back a scalar, an affected-row count or a whole
// result as a dataset stream; running that text is this service's job, so
// it is passed to the database as it comes (see the README on keeping the
// server's ports inside the library's network).
//
// An instance holds one connection of the main database for its whole life.
// The framework keeps one instance between calls and lends it to one call at
// a time; a call that finds it busy gets an extra instance of its own. So an
// instance is used by one thread at a time and is not thread-safe.
//
// Database errors reach the client as exception responses of class
// "EDatabaseError" with the engine's message; this service writes nothing to
// "LogError.txt".
#include <cstdint>
#include <string>

#include "data/pool.h"
#include "services/fabrica.h"

namespace kalmoro::services::servsql {

class TServSQL : public InstanciaServico {
 public:
  // Takes a connection from the pool; throws when none can be had.
  TServSQL();

  // The scalar calls read the first column of the first row. No row gives
  // -1, -1.0 or ""; null gives 0, 0.0 or ""; a value that does not read as
  // the wanted type gives -1, -1.0 or "". `par` other than "sem parametro"
  // is bound as text to :pValue.
  std::int32_t CountQuery(const std::string& query, const std::string& par);
  double FloatQuery(const std::string& query, const std::string& par);
  // Trailing blanks removed, leading ones kept.
  std::string StringQuery(const std::string& query, const std::string& par);

  // Rows the command changed.
  std::int32_t ExecQuery(const std::string& query, const std::string& par);

  // Every row of the result, with its field definitions, as a Bin2 stream
  // holding one dataset named "dataset". `par` other than "sem parametro" is
  // bound to the statement's first parameter, whatever its name.
  std::string Query(const std::string& sql, const std::string& par);

  // IndiceConexao: 3 PostgreSQL, 4 SQLite.
  std::int32_t GetBaseServidor() const;
  // UsuBase: the owner of the library's stored functions.
  std::string GetBaseUsuario() const;

 private:
  data::Result Executa(const std::string& sql, const data::Params& params);

  data::PooledConnection conexao_;
};

// The kept-instance factory of ServSQL and its seven operations.
void RegistraServSQL();

}  // namespace kalmoro::services::servsql
