/*
 * Implements the ServSQL service. Each TServSQL keeps one pooled database connection and runs
 * client SQL through Executa. It then turns the first cell or the affected-row count into the
 * scalar an operation returns, or streams a whole result as a dataset. Executa is the only path to
 * the database: it replaces an unusable connection before running the statement and turns every
 * database error into an ErroServico of class EDatabaseError. RegistraServSQL adds the instance
 * factory and the operations to the service registry; each operation reads its named arguments
 * from the call and writes the method's return value as the result.
 */
#include "services/servsql/servsql.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "data/database.h"
#include "data/erro_banco.h"
#include "data/query.h"
#include "data/sql_params.h"
#include "services/dataset/de_resultado.h"
#include "services/erros.h"
#include "services/registro.h"

namespace kalmoro::services::servsql {
namespace {

using data::Value;

constexpr const char* kClasseErroBanco = "EDatabaseError";

// The kSemParametro sentinel means no binding at all. Any other text, the empty string included,
// is bound as text to pValue.
data::Params ParametroPValue(const std::string& par) {
  if (par == data::kSemParametro) return {};
  return {data::Param{"pValue", Value::Text(par)}};
}

// Trims bytes up to and including space (control characters and blanks) from both ends. Because of
// the unsigned cast, bytes of 0x80 and above count as non-blank.
std::string_view SemBrancos(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Returns null when the result has no row or its first row has no column.
const Value* PrimeiroValor(const data::Result& r) {
  if (r.rows.empty() || r.rows[0].empty()) return nullptr;
  return &r.rows[0][0];
}

// The value as an Integer field would give it; nothing when it does not read
// as one.
std::optional<std::int32_t> ComoInteiro(const Value& v) {
  std::int64_t i;
  switch (v.kind()) {
    case Value::Kind::Integer:
      i = v.AsInteger();
      break;
    case Value::Kind::Real: {
      const double d = v.AsReal();
      // The range check is written negated so that NaN, which fails both comparisons, also gives
      // nothing.
      if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
      }
      // Truncates toward zero: 3.9 gives 3 and -2.5 gives -2.
      i = static_cast<std::int64_t>(d);
      break;
    }
    case Value::Kind::Text: {
      const std::string_view s = SemBrancos(v.raw());
      const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), i);
      // The whole trimmed text must be the number: " 42 " gives 42, while "42a" and "" give
      // nothing. from_chars accepts a leading minus but not a plus.
      if (erro != std::errc() || fim != s.data() + s.size() || s.empty()) return std::nullopt;
      break;
    }
    default:
      return std::nullopt;
  }
  // Text can parse to a 64-bit value, so anything outside int32, such as "3000000000", gives
  // nothing.
  if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(i);
}

std::optional<double> ComoReal(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Real:
      return v.AsReal();
    case Value::Kind::Text: {
      std::string s(SemBrancos(v.raw()));
      // Numbers kept as text may use either separator.
      for (auto& c : s) {
        // For example, "1,5" becomes "1.5" and reads as 1.5.
        if (c == ',') c = '.';
      }
      double d;
      const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), d);
      if (erro != std::errc() || fim != s.data() + s.size() || s.empty()) return std::nullopt;
      return d;
    }
    default:
      return std::nullopt;
  }
}

// Saturates instead of wrapping: a count of 5000000000 becomes 2147483647.
std::int32_t Limita32(std::int64_t n) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Failures to get a pooled connection reach the client under the same error class as statement
// errors.
data::PooledConnection ConexaoDoPool() {
  try {
    return data::ObtemConexao();
  } catch (const data::EDatabaseError& e) {
    throw ErroServico(kClasseErroBanco, e.what());
  }
}

}  // namespace

// The constructor throws when no connection can be had, so no instance comes into being without
// one.
TServSQL::TServSQL() : conexao_(ConexaoDoPool()) {}

data::Result TServSQL::Executa(const std::string& sql, const data::Params& params) {
  try {
    // A kept connection may have lost its server since the last call: the
    // check repairs it, or it is exchanged for a fresh one from the pool.
    if (!conexao_->Usable()) {
      conexao_.Release(true);
      conexao_ = ConexaoDoPool();
    }
    return conexao_->Execute(sql, params);
  } catch (const data::EDatabaseError& e) {
    throw ErroServico(kClasseErroBanco, e.what());
  }
}

std::int32_t TServSQL::CountQuery(const std::string& query, const std::string& par) {
  const data::Result r = Executa(query, ParametroPValue(par));
  const Value* v = PrimeiroValor(r);
  if (v == nullptr) return -1;
  if (v->IsNull()) return 0;
  // Unreadable text such as "abc" also gives -1, the same value as no row.
  return ComoInteiro(*v).value_or(-1);
}

double TServSQL::FloatQuery(const std::string& query, const std::string& par) {
  const data::Result r = Executa(query, ParametroPValue(par));
  const Value* v = PrimeiroValor(r);
  if (v == nullptr) return -1.0;
  if (v->IsNull()) return 0.0;
  // Unreadable text also gives -1.0, the same value as no row.
  return ComoReal(*v).value_or(-1.0);
}

std::string TServSQL::StringQuery(const std::string& query, const std::string& par) {
  const data::Result r = Executa(query, ParametroPValue(par));
  const Value* v = PrimeiroValor(r);
  if (v == nullptr || v->IsNull()) return {};
  // Any kind of value is read as text, and only trailing blanks are dropped, so "  ab  " gives "
  // ab".
  std::string texto = v->AsText();
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ') texto.pop_back();
  return texto;
}

std::int32_t TServSQL::ExecQuery(const std::string& query, const std::string& par) {
  // Only the affected count is used; any rows the statement returns are discarded.
  return Limita32(Executa(query, ParametroPValue(par)).affected);
}

std::string TServSQL::Query(const std::string& sql, const std::string& par) {
  data::Params params;
  if (par != data::kSemParametro) {
    // The parameter name comes from translating the SQL for the connection's engine, so a
    // placeholder of any name gets the value, not only :pValue.
    const data::TranslatedSql t = data::TranslateParams(sql, conexao_->motor());
    // When a value is given but the SQL has no placeholder, the call fails under the database
    // error class with this fixed message.
    if (t.names.empty()) throw ErroServico(kClasseErroBanco, "List index out of bounds (0)");
    params.push_back({t.names[0], Value::Text(par)});
  }
  return dataset::StreamDeResultado(Executa(sql, params), "dataset");
}

std::int32_t TServSQL::GetBaseServidor() const {
  return data::IndiceConexao();
}

std::string TServSQL::GetBaseUsuario() const {
  return data::UsuBase();
}

void RegistraServSQL() {
  constexpr std::string_view kServico = "ServSQL";
  RegistraFabrica(kServico, std::make_shared<FabricaComVaga>([] { return std::make_unique<TServSQL>(); }));
  using Op = std::function<void(TServSQL&, Chamada&)>;
  // Arguments are read by name, so clients must send "query" and "par", or "sql" and "par" for
  // Query.
  RegistraOperacao<TServSQL>(
      kServico, "CountQuery", Op([](TServSQL& s, Chamada& c) {
        c.Resultado(s.CountQuery(c.Arg<std::string>("query"), c.Arg<std::string>("par")));
      }));
  RegistraOperacao<TServSQL>(
      kServico, "FloatQuery", Op([](TServSQL& s, Chamada& c) {
        c.Resultado(s.FloatQuery(c.Arg<std::string>("query"), c.Arg<std::string>("par")));
      }));
  RegistraOperacao<TServSQL>(
      kServico, "StringQuery", Op([](TServSQL& s, Chamada& c) {
        c.Resultado(s.StringQuery(c.Arg<std::string>("query"), c.Arg<std::string>("par")));
      }));
  RegistraOperacao<TServSQL>(
      kServico, "ExecQuery", Op([](TServSQL& s, Chamada& c) {
        c.Resultado(s.ExecQuery(c.Arg<std::string>("query"), c.Arg<std::string>("par")));
      }));
  RegistraOperacao<TServSQL>(
      kServico, "Query", Op([](TServSQL& s, Chamada& c) {
        // The stream goes out as Binario through DefineResultado rather than as a string, so its
        // bytes travel unchanged.
        c.DefineResultado(wire::Binario{s.Query(c.Arg<std::string>("sql"), c.Arg<std::string>("par"))});
      }));
  RegistraOperacao<TServSQL>(kServico, "GetBaseServidor",
                             Op([](TServSQL& s, Chamada& c) { c.Resultado(s.GetBaseServidor()); }));
  RegistraOperacao<TServSQL>(kServico, "GetBaseUsuario",
                             Op([](TServSQL& s, Chamada& c) { c.Resultado(s.GetBaseUsuario()); }));
}

}  // namespace kalmoro::services::servsql
