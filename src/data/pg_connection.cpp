/*
 * Implements Connection over libpq. The constructor connects with a 15-second timeout and sets up
 * the session. Execute translates the placeholders, then sends text without parameters through the
 * simple protocol and text with parameters through PQexecParams. Collect turns every PGresult into
 * a Result, raising EDatabaseError on failure and converting each cell by its column's type oid.
 * Usable lets a pooled connection be checked for pending input and reopened, with the session set
 * up again.
 */
#include "data/pg_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/clock.h"
#include "data/column_type.h"
#include "data/erro_banco.h"
#include "data/sql_params.h"

namespace kalmoro::data {
namespace {

// Type oids of the built-in types (pg_type.h).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114,
              kTimestampTz = 1184, kNumeric = 1700;

// Frees the PGresult on every way out of Collect, including the throws.
struct ResultGuard {
  PGresult* r;
  ~ResultGuard() { PQclear(r); }
};

// Drops the trailing newline and spaces libpq adds and the severity prefix: "ERROR:  relation x
// does not exist\n" becomes "relation x does not exist".
std::string Trimmed(const char* msg) {
  std::string s = msg ? msg : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  if (s.rfind("ERROR:  ", 0) == 0) s.erase(0, 8);
  return s;
}

// Doubles each single quote, so O'Neil becomes 'O''Neil'; used for the time zone name.
std::string QuoteLiteral(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// Same rule with double quotes for the schema name, which also keeps its letter case.
std::string QuoteIdent(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Installed as the notice processor so server notices are dropped instead of being printed by
// libpq's default one.
void IgnoreNotice(void*, const char*) {}

class PgConnection final : public Connection {
 public:
  // Connect throws when the server cannot be reached or the session setup fails, so a constructed
  // object always holds an open connection.
  explicit PgConnection(const ConfigBanco& config) : config_(config) { Connect(); }
  ~PgConnection() override { PQfinish(conn_); }

  Motor motor() const override { return Motor::PostgreSQL; }

  Result Execute(const std::string& sql, const Params& params) override {
    const TranslatedSql translated = TranslateParams(sql, Motor::PostgreSQL);
    const std::vector<const Value*> values = OrderParams(translated, params);
    if (values.empty()) {
      // Simple protocol: allows several statements in one text.
      return Collect(PQexec(conn_, translated.text.c_str()));
    }
    // texts keeps each value's text alive until PQexecParams returns, because pointers point into
    // it; a null parameter goes as a null pointer with length and format left at 0.
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size());
    std::vector<int> lengths(values.size()), formats(values.size());
    std::vector<Oid> types(values.size(), 0);
    for (size_t i = 0; i < values.size(); ++i) {
      const Value& v = *values[i];
      if (v.IsNull()) {
        pointers[i] = nullptr;
        continue;
      }
      texts[i] = v.AsText();
      pointers[i] = texts[i].data();
      lengths[i] = static_cast<int>(texts[i].size());
      // Blobs go in binary format (1) with their exact length; every other value goes as text.
      formats[i] = v.kind() == Value::Kind::Blob ? 1 : 0;
      types[i] = TypeOf(v);
    }
    // The final 0 asks for text-format results, which Convert parses.
    return Collect(PQexecParams(conn_, translated.text.c_str(), static_cast<int>(values.size()), types.data(),
                                pointers.data(), lengths.data(), formats.data(), 0));
  }

  // Numbers travel typed; a text is left for the server to type (unknown),
  // as a quoted literal would be, so that '12' may meet an integer column.
  static Oid TypeOf(const Value& v) {
    switch (v.kind()) {
      case Value::Kind::Integer: {
        const std::int64_t i = v.AsInteger();
        // Example: 5 goes as int4, 3000000000 as int8, so no value overflows the type it is sent
        // as.
        return i >= INT32_MIN && i <= INT32_MAX ? kInt4 : kInt8;
      }
      case Value::Kind::Real:
        return kFloat8;
      case Value::Kind::Blob:
        return kBytea;
      // Text, null and any other kind go as 0, the unknown type.
      default:
        return 0;
    }
  }

  // Simple protocol, so sql may hold several statements; the result is discarded, but errors still
  // raise through Collect.
  void ExecuteScript(const std::string& sql) override { Collect(PQexec(conn_, sql.c_str())); }

  void Begin() override { ExecuteScript("BEGIN"); }
  void Commit() override { ExecuteScript("COMMIT"); }
  void Rollback() override {
    // Outside a transaction nothing is sent.
    if (InTransaction()) ExecuteScript("ROLLBACK");
  }
  bool InTransaction() const override {
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    // A failed transaction (INERROR) still needs a ROLLBACK before the connection can run
    // anything; ACTIVE means a command is in flight.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
  }

  bool Usable() override {
    if (PQstatus(conn_) == CONNECTION_OK) {
      // An idle connection has nothing to read unless the server said
      // goodbye (a FATAL message at shutdown) or closed the socket: either
      // way it is finished, and opened again below.
      pollfd fd{PQsocket(conn_), POLLIN, 0};
      // A zero timeout makes poll return at once; 0 means no pending input, so the connection is
      // kept as it is.
      if (fd.fd >= 0 && poll(&fd, 1, 0) == 0) return true;
    }
    // PQreset reopens with the same parameters but loses the session settings, hence SetUpSession
    // again; failures give false, not a throw, so the pool can drop it.
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) return false;
    try {
      SetUpSession();
    } catch (const EDatabaseError&) {
      return false;
    }
    return true;
  }

 private:
  void Connect() {
    // A server that does not answer must not hang a caller (and the pool)
    // for ever; the connection text may set another limit, as it comes later.
    const char* keys[] = {"connect_timeout", "dbname", "user", "password", "fallback_application_name", nullptr};
    // An empty user or password becomes null so libpq uses its own defaults.
    const char* vals[] = {"15", config_.conexao.c_str(),
                          config_.usuario.empty() ? nullptr : config_.usuario.c_str(),
                          config_.senha.empty() ? nullptr : config_.senha.c_str(), "kalmoro", nullptr};
    // Keys with a null value are skipped by libpq only at the end of the
    // list, so the list is compacted first.
    std::vector<const char*> k, v;
    for (int i = 0; keys[i]; ++i) {
      if (!vals[i]) continue;
      k.push_back(keys[i]);
      v.push_back(vals[i]);
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // expand_dbname = 1: the dbname value may be a whole connection string or URI.
    conn_ = PQconnectdbParams(k.data(), v.data(), 1);
    // PQconnectdbParams returns an object even on failure, and a throwing constructor never runs
    // the destructor, so the object is finished here.
    if (PQstatus(conn_) != CONNECTION_OK) {
      std::string msg = Trimmed(PQerrorMessage(conn_));
      PQfinish(conn_);
      conn_ = nullptr;
      throw ConnectionError(msg);
    }
    PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
    try {
      SetUpSession();
    } catch (...) {
      PQfinish(conn_);
      conn_ = nullptr;
      throw;
    }
  }

  // One script; the time zone is set only when FusoHorario gives one and search_path only when a
  // schema is configured, e.g. esquema Bib gives SET search_path TO "Bib".
  void SetUpSession() {
    std::string sql = "SET client_encoding TO 'UTF8'; SET client_min_messages TO warning;";
    const std::string fuso = FusoHorario();
    if (!fuso.empty()) sql += " SET TIME ZONE " + QuoteLiteral(fuso) + ";";
    if (!config_.esquema.empty()) sql += " SET search_path TO " + QuoteIdent(config_.esquema) + ";";
    ExecuteScript(sql);
  }

  Result Collect(PGresult* raw) {
    ResultGuard guard{raw};
    // A null result means the command could not be sent or the connection was lost; the message
    // comes from the connection.
    if (!raw) throw EDatabaseError(Trimmed(PQerrorMessage(conn_)));
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
      // The primary message alone: one line, like the other engine's; the
      // statement itself goes to the log beside it.
      const char* msg = PQresultErrorField(raw, PG_DIAG_MESSAGE_PRIMARY);
      // Falls back from the primary message to the full result message, then to the connection's
      // message.
      if (!msg || !*msg) msg = PQresultErrorMessage(raw);
      throw EDatabaseError(Trimmed(msg && *msg ? msg : PQerrorMessage(conn_)));
    }
    Result result;
    // The oids are kept per column so that each cell is converted by its column's type.
    const int n = PQnfields(raw);
    std::vector<Oid> types(n);
    result.columns.resize(n);
    for (int c = 0; c < n; ++c) {
      Column& col = result.columns[c];
      col.name = PQfname(raw, c);
      types[c] = PQftype(raw, c);
      DescribeColumn(types[c], PQfmod(raw, c), col);
    }
    const int rows = PQntuples(raw);
    result.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
      std::vector<Value> row(n);
      for (int c = 0; c < n; ++c) {
        // NULL cells stay default-constructed.
        if (PQgetisnull(raw, r, c)) continue;
        row[c] = Convert(types[c], PQgetvalue(raw, r, c), PQgetlength(raw, r, c));
      }
      result.rows.push_back(std::move(row));
    }
    const char* tuples = PQcmdTuples(raw);
    // PQcmdTuples gives as text the row count of commands that report one and an empty string for
    // others, read here as 0.
    result.affected = tuples && *tuples ? std::atoll(tuples) : 0;
    return result;
  }

  static void DescribeColumn(Oid type, int mod, Column& col) {
    switch (type) {
      case kBool:
        ColumnFromDeclaredType("boolean", col);
        break;
      case kBytea:
        ColumnFromDeclaredType("bytea", col);
        break;
      case kInt8:
        ColumnFromDeclaredType("bigint", col);
        break;
      case kInt2:
      case kInt4:
      case kOid:
        ColumnFromDeclaredType("integer", col);
        break;
      case kFloat4:
      case kFloat8:
        ColumnFromDeclaredType("double precision", col);
        break;
      case kNumeric:
        ColumnFromDeclaredType("numeric", col);
        break;
      case kDate:
        ColumnFromDeclaredType("date", col);
        break;
      case kTimestamp:
      case kTimestampTz:
        ColumnFromDeclaredType("timestamp", col);
        break;
      case kBpchar:
      case kVarchar:
        // For char and varchar the modifier is the length plus 4: varchar(40) arrives as 44 and
        // gives "varchar(40)"; -1 (no length) gives "text".
        ColumnFromDeclaredType(mod >= 4 ? "varchar(" + std::to_string(mod - 4) + ")" : "text", col);
        break;
      case kText:
        ColumnFromDeclaredType("text", col);
        break;
      default:
        ColumnFromDeclaredType("text", col);
        // Unknown oids are described as text but keep the oid in declaredType, e.g. "oid 1186".
        col.declaredType = "oid " + std::to_string(type);
    }
  }

  static Value Convert(Oid type, const char* text, int length) {
    switch (type) {
      case kInt2:
      case kInt4:
      case kInt8:
      case kOid:
        return Value::Integer(std::atoll(text));
      case kFloat4:
      case kFloat8:
        return Value::Real(Value::Text(text).AsReal());
      case kNumeric:
        // A numeric with no '.', exponent or 'N' (NaN) is whole: "42" becomes Integer 42; "42.50"
        // and "NaN" become Real.
        if (!std::strpbrk(text, ".eEN")) return Value::Integer(std::atoll(text));
        return Value::Real(Value::Text(text).AsReal());
      case kBool:
        // Text-format booleans arrive as "t" or "f".
        return Value::Integer(text[0] == 't' ? 1 : 0);
      case kBytea: {
        size_t size = 0;
        // bytea arrives escaped in text form; PQunescapeBytea decodes it into a buffer that must
        // be freed with PQfreemem.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        std::string out(reinterpret_cast<char*>(bytes), size);
        PQfreemem(bytes);
        return Value::Blob(std::move(out));
      }
      default:
        // Copies exactly length bytes; dates, timestamps and text stay as text.
        return Value::Text(std::string(text, length));
    }
  }

  ConfigBanco config_;
  PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const ConfigBanco& config) {
  return std::make_unique<PgConnection>(config);
}

}  // namespace kalmoro::data
