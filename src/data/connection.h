#pragma once
// One open connection to the library database, whatever the engine. A
// connection serves one caller at a time (the pool guarantees it) and is not
// thread-safe. Statements name their parameters ":name" (":pValue", ":p1",
// ...); names are matched without regard to letter case and a name may occur
// more than once. A parameter the statement names but the caller does not
// bind is null; a bound name the statement lacks is a ParameterError.
//
// Every result is read whole into memory (callers limit row counts in their
// SQL). Errors are EDatabaseError with the engine's message.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/value.h"

namespace kalmoro::data {

// What a column holds, as far as the engine tells: the dataset stream maps
// these to its type codes.
enum class ColumnType { Integer, BigInt, Real, Text, Memo, Date, DateTime, Boolean, Blob, Unknown };

struct Column {
  std::string name;
  ColumnType type = ColumnType::Unknown;
  int size = 0;              // declared length of character columns; 0 unknown
  std::string declaredType;  // the engine's type name, for diagnostics
};

struct Param {
  std::string name;  // without the colon
  Value value;
};
using Params = std::vector<Param>;

struct Result {
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;
  std::int64_t affected = 0;  // rows changed by INSERT/UPDATE/DELETE
};

class Connection {
 public:
  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  virtual Motor motor() const = 0;

  // Runs one statement (several separated by ';' only without parameters and
  // then only the last one's rows are returned).
  virtual Result Execute(const std::string& sql, const Params& params = {}) = 0;

  // Runs a script of statements without parameters or results.
  virtual void ExecuteScript(const std::string& sql) = 0;

  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;

  // Checks the connection before it is handed out and repairs it when it can
  // (a PostgreSQL connection whose server went away is opened again). False
  // means it cannot be used and must be thrown away.
  virtual bool Usable() = 0;

 protected:
  Connection() = default;
};

// Opens a connection of the configured engine. Throws ConnectionError.
std::unique_ptr<Connection> OpenConnection(const ConfigBanco& config);

}  // namespace kalmoro::data
