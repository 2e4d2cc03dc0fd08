/*
 * Implements Connection for SQLite. OpenSqlite opens the file, sets the busy timeout, WAL and the
 * SQL functions, and returns a SqliteConnection that owns the sqlite3 handle and a bounded cache
 * of prepared statements. Execute translates the :name parameters, then runs either one cached
 * statement or each statement of the text in turn, gathering columns, rows and the changed-row
 * count into a Result. Transactions map to BEGIN IMMEDIATE, COMMIT and ROLLBACK scripts.
 * InsereConsultaSqlite and SqliteHandle reach the SQLite-only members through dynamic_cast.
 */
#include "data/sqlite_connection.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <unordered_map>

#include "data/column_type.h"
#include "data/erro_banco.h"
#include "data/rotinas_sqlite.h"
#include "data/sql_params.h"

namespace kalmoro::data {
namespace {

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  // Cached statements are finalized first, because sqlite3_close_v2 keeps the database open until
  // all its statements are finalized.
  ~SqliteConnection() override {
    EsquecePreparados();
    sqlite3_close_v2(db_);
  }

  Motor motor() const override { return Motor::SQLite; }
  sqlite3* handle() const { return db_; }

  Result Execute(const std::string& sql, const Params& params) override {
    const TranslatedSql translated = TranslateParams(sql, Motor::SQLite);
    const std::vector<const Value*> values = OrderParams(translated, params);
    // Only texts with parameters use the cache; a text without parameters is prepared anew on
    // every call.
    if (!values.empty()) {
      if (sqlite3_stmt* stmt = Preparado(translated.text)) {
        // Resetting on scope exit, including when Run throws, leaves the cached statement ready
        // for its next use.
        struct Reinicia {
          sqlite3_stmt* stmt;
          ~Reinicia() { sqlite3_reset(stmt); }
        } reinicia{stmt};
        // Clearing first makes any marker that Bind skips bind as null instead of keeping the
        // previous call's value.
        sqlite3_clear_bindings(stmt);
        Bind(stmt, values);
        Result result;
        Run(stmt, result);
        return result;
      }
    }
    Result result;
    const char* tail = translated.text.c_str();
    const char* end = tail + translated.text.size();
    // The text may hold several statements; each one is prepared from where the previous one
    // ended.
    while (tail < end) {
      sqlite3_stmt* stmt = nullptr;
      const char* next = nullptr;
      if (sqlite3_prepare_v2(db_, tail, static_cast<int>(end - tail), &stmt, &next) != SQLITE_OK) {
        Fail();
      }
      tail = next;
      if (!stmt) continue;  // blank or comment only
      Statement guard{stmt};
      Bind(stmt, values);
      Result one;
      Run(stmt, one);
      // The result keeps the last statement that returned columns, while changed rows add up. For
      // example, "insert ...; select ..." gives the select's rows with the insert's count.
      if (!one.columns.empty() || result.columns.empty()) {
        one.affected += result.affected;
        result = std::move(one);
      } else {
        result.affected += one.affected;
      }
    }
    return result;
  }

  void ExecuteScript(const std::string& sql) override {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      // The message from sqlite3_exec is preferred and is freed with sqlite3_free; without one,
      // the connection's last error is used.
      std::string text = msg ? msg : sqlite3_errmsg(db_);
      sqlite3_free(msg);
      throw EDatabaseError(text);
    }
  }

  // IMMEDIATE takes the write lock at once: two transactions that both read
  // and then write would otherwise fail with SQLITE_BUSY instead of waiting.
  void Begin() override { ExecuteScript("BEGIN IMMEDIATE"); }
  void Commit() override { ExecuteScript("COMMIT"); }
  // Outside a transaction nothing is run, so cleanup paths may call it after a failed Begin.
  void Rollback() override {
    if (InTransaction()) ExecuteScript("ROLLBACK");
  }
  // SQLite is in autocommit mode exactly when no transaction is open.
  bool InTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }
  bool Usable() override { return db_ != nullptr; }

  // The query is read first, under no lock but its snapshot; only the
  // writing of its rows takes the database's one write lock, briefly.
  std::int64_t InsereConsulta(const std::string& tabela, const std::string& coluna, const std::string& consulta) {
    const Result linhas = Execute(consulta, {});
    // An empty query returns 0 before any lock is taken.
    if (linhas.rows.empty()) return 0;
    if (linhas.columns.size() != 1) throw EDatabaseError("a consulta deve ter uma coluna");
    // Inside the caller's transaction the rows join it; otherwise they get a transaction of their
    // own, committed or rolled back here.
    const bool propria = !InTransaction();
    if (propria) Begin();
    try {
      const std::string sql = "insert into " + tabela + " (" + coluna + ") values (?1)";
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) Fail();
      Statement guard{stmt};
      for (const std::vector<Value>& linha : linhas.rows) {
        Bind(stmt, {&linha[0]});
        if (sqlite3_step(stmt) != SQLITE_DONE) Fail();
        // The reset after each row lets the same prepared insert take the next value.
        sqlite3_reset(stmt);
      }
      if (propria) Commit();
    } catch (...) {
      if (propria) Rollback();
      throw;
    }
    // The answer is the number of rows read, with one insert per row.
    return static_cast<std::int64_t>(linhas.rows.size());
  }

 private:
  struct Statement {
    sqlite3_stmt* stmt;
    ~Statement() { sqlite3_finalize(stmt); }
  };

  // Statements with parameters are the ones the code runs again and again
  // with other values (the dictionary routines run a few per word): they
  // stay prepared, a bounded number of them. Null for a text of several
  // statements, which is prepared each time.
  static constexpr size_t kMaxPreparados = 64;

  sqlite3_stmt* Preparado(const std::string& sql) {
    // The key is the translated text, so "x = :a" and "x = :b" both become "x = ?1" and share one
    // statement.
    if (auto it = preparados_.find(sql); it != preparados_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    const char* next = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, &next) != SQLITE_OK) Fail();
    if (!stmt) return nullptr;
    // Anything other than whitespace or ';' after the first statement means the text holds several
    // statements, so the statement is finalized and null is returned.
    for (; next && *next; ++next) {
      if (!std::isspace(static_cast<unsigned char>(*next)) && *next != ';') {
        sqlite3_finalize(stmt);
        return nullptr;
      }
    }
    // When the cache is full, the whole cache is emptied, not a single entry.
    if (preparados_.size() >= kMaxPreparados) EsquecePreparados();
    preparados_.emplace(sql, stmt);
    return stmt;
  }

  void EsquecePreparados() {
    for (auto& [sql, stmt] : preparados_) sqlite3_finalize(stmt);
    preparados_.clear();
  }

  [[noreturn]] void Fail() { throw EDatabaseError(sqlite3_errmsg(db_)); }

  void Bind(sqlite3_stmt* stmt, const std::vector<const Value*>& values) {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
      const char* name = sqlite3_bind_parameter_name(stmt, i);
      // TranslateParams names its markers "?N", and N picks values[N-1]. A marker of any other
      // form, or an N outside the list, is left unbound.
      const int index = name && name[0] == '?' ? std::atoi(name + 1) : 0;
      if (index < 1 || index > static_cast<int>(values.size())) continue;
      const Value& v = *values[index - 1];
      int rc = SQLITE_OK;
      switch (v.kind()) {
        case Value::Kind::Null:
          rc = sqlite3_bind_null(stmt, i);
          break;
        case Value::Kind::Integer:
          rc = sqlite3_bind_int64(stmt, i, v.AsInteger());
          break;
        case Value::Kind::Real:
          rc = sqlite3_bind_double(stmt, i, v.AsReal());
          break;
        case Value::Kind::Text:
          // SQLITE_TRANSIENT makes SQLite copy the bytes during the bind.
          rc = sqlite3_bind_text64(stmt, i, v.raw().data(), v.raw().size(), SQLITE_TRANSIENT, SQLITE_UTF8);
          break;
        case Value::Kind::Blob:
          rc = sqlite3_bind_blob64(stmt, i, v.raw().data(), v.raw().size(), SQLITE_TRANSIENT);
          break;
      }
      if (rc != SQLITE_OK) Fail();
    }
  }

  void Run(sqlite3_stmt* stmt, Result& result) {
    const int n = sqlite3_column_count(stmt);
    result.columns.resize(n);
    for (int c = 0; c < n; ++c) {
      result.columns[c].name = sqlite3_column_name(stmt, c);
      const char* decl = sqlite3_column_decltype(stmt, c);
      ColumnFromDeclaredType(decl ? decl : "", result.columns[c]);
    }
    // Read before stepping. For a read-only statement affected is left untouched, because
    // sqlite3_changes64 would still report an earlier write's count.
    const bool readonly = sqlite3_stmt_readonly(stmt) != 0;
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      // The retry is taken only before any row has been read, so no row appears twice. It is also
      // taken only outside a transaction, because Begin cannot open a second one.
      if (rc == SQLITE_SCHEMA && result.rows.empty() && !InTransaction()) {
        RunComEsquemaParado(stmt, result);
        return;
      }
      if (rc != SQLITE_ROW) Fail();
      std::vector<Value> row(n);
      for (int c = 0; c < n; ++c) row[c] = Read(stmt, c, result.columns[c]);
      result.rows.push_back(std::move(row));
    }
    if (!readonly) result.affected = sqlite3_changes64(db_);
  }

  // While other connections keep changing the schema (searches making and
  // dropping result tables), a statement can find it changed again each time
  // SQLite prepares it anew, and SQLite gives up with SQLITE_SCHEMA before
  // running it. Under the write lock nobody can change the schema: the
  // statement runs once more inside an immediate transaction of its own.
  void RunComEsquemaParado(sqlite3_stmt* stmt, Result& result) {
    // The reset returns the statement to its start before it runs again under the write lock.
    sqlite3_reset(stmt);
    Begin();
    try {
      Run(stmt, result);
      Commit();
    } catch (...) {
      Rollback();
      throw;
    }
  }

  // Expressions have no declared type: the first non-null value tells.
  static Value Read(sqlite3_stmt* stmt, int c, Column& column) {
    switch (sqlite3_column_type(stmt, c)) {
      case SQLITE_INTEGER:
        // Only an Unknown type is updated, so a declared type always wins and the first non-null
        // value fixes an expression's type.
        if (column.type == ColumnType::Unknown) column.type = ColumnType::BigInt;
        return Value::Integer(sqlite3_column_int64(stmt, c));
      case SQLITE_FLOAT:
        if (column.type == ColumnType::Unknown) column.type = ColumnType::Real;
        return Value::Real(sqlite3_column_double(stmt, c));
      case SQLITE_TEXT: {
        if (column.type == ColumnType::Unknown) column.type = ColumnType::Memo;
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        return Value::Text(std::string(p, sqlite3_column_bytes(stmt, c)));
      }
      case SQLITE_BLOB: {
        if (column.type == ColumnType::Unknown) column.type = ColumnType::Blob;
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, c));
        return Value::Blob(p ? std::string(p, sqlite3_column_bytes(stmt, c)) : std::string());
      }
      default:
        // SQLITE_NULL gives a null Value and leaves the column type as it is.
        return Value();
    }
  }

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*> preparados_;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& path, bool create) {
  sqlite3* db = nullptr;
  // NOMUTEX puts the handle in SQLite's multi-thread mode, so one connection must not be used by
  // two threads at once.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still return a handle that carries the error text; it is closed either way
    // before the throw.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw ConnectionError(msg + ": " + path);
  }
  auto connection = std::make_unique<SqliteConnection>(db);
  sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  // Temporary tables (result tables of one call) and large sorts stay in memory.
  connection->ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY;");
  RegistraRotinasSqlite(db);
  return connection;
}

std::int64_t InsereConsultaSqlite(Connection& connection, const std::string& tabela, const std::string& coluna,
                                  const std::string& consulta) {
  // The reference cast throws std::bad_cast for a connection of another engine; InsereConsulta in
  // query.cpp checks motor() before calling.
  return dynamic_cast<SqliteConnection&>(connection).InsereConsulta(tabela, coluna, consulta);
}

sqlite3* SqliteHandle(Connection& connection) {
  auto* s = dynamic_cast<SqliteConnection*>(&connection);
  // Returns null for any connection that is not SQLite.
  return s ? s->handle() : nullptr;
}

}  // namespace kalmoro::data
