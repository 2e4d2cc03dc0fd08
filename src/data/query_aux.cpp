/*
 * Implements TQueryAux as a buffered cursor. OpenQuery copies the whole Result into dados_ and
 * releases the connection before moving to the first row; the readers then index
 * dados_.rows[linha_]. Close, First and Next keep linha_ and eof_ in step. Every field reader goes
 * through Valor, which checks the position and returns a static null when there are no rows.
 */
#include "data/query_aux.h"

#include <strings.h>

#include "data/erro_banco.h"
#include "data/pool.h"
#include "data/sql_params.h"

namespace kalmoro::data {
namespace {

// Strips spaces, tabs, CR and LF at both ends; an all-blank text becomes empty.
std::string Apara(std::string s) {
  const size_t inicio = s.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos) return "";
  const size_t fim = s.find_last_not_of(" \t\r\n");
  return s.substr(inicio, fim - inicio + 1);
}

}  // namespace

void TQueryAux::Close() {
  dados_ = Result{};
  linha_ = 0;
  eof_ = true;
}

void TQueryAux::OpenQuery(const std::string& sql, const std::string& paramValue) {
  // Closing first means a failing query leaves an empty cursor at Eof, not the previous result.
  Close();
  Params params;
  if (paramValue != kSemParametro) {
    // Only the first distinct name is bound. For "where a = :x or b = :y", x gets paramValue and y
    // is bound as null by OrderParams.
    const TranslatedSql t = TranslateParams(sql, MotorAtual());
    if (t.names.empty()) throw ParameterError("List index out of bounds (0)");
    params.push_back({t.names[0], Value::Text(paramValue)});
  }
  PooledConnection c = ConexaoDaConsulta();
  dados_ = c->Execute(sql, params);
  // The connection is released before First, so it is back in the pool while the caller walks the
  // rows.
  c.Release();
  First();
}

std::int64_t TQueryAux::ExecSQL(const std::string& sql) {
  // The held result is dropped even though a command returns no rows.
  Close();
  PooledConnection c = ConexaoDaConsulta();
  return c->Execute(sql).affected;
}

void TQueryAux::First() {
  linha_ = 0;
  eof_ = dados_.rows.empty();
}

void TQueryAux::Next() {
  // Like a dataset cursor: past the last row Eof turns true and the last
  // row stays current.
  if (linha_ + 1 < dados_.rows.size()) {
    ++linha_;
  } else {
    eof_ = true;
  }
}

bool TQueryAux::Eof() const {
  return eof_;
}

const Column& TQueryAux::Field(int posicao) const {
  // The position must be 0 .. FieldCount()-1; anything else throws, even when the result has no
  // rows.
  if (posicao < 0 || posicao >= FieldCount()) {
    throw EDatabaseError("Field index out of range: " + std::to_string(posicao));
  }
  return dados_.columns[posicao];
}

int TQueryAux::FieldIndex(const std::string& nome) const {
  for (size_t i = 0; i < dados_.columns.size(); ++i) {
    if (strcasecmp(dados_.columns[i].name.c_str(), nome.c_str()) == 0) return static_cast<int>(i);
  }
  return -1;
}

int TQueryAux::Posicao(const std::string& nome) const {
  const int i = FieldIndex(nome);
  if (i < 0) throw EDatabaseError("Field '" + nome + "' not found");
  return i;
}

const Value& TQueryAux::Valor(int posicao) const {
  static const Value kNull;
  // Called only for its range check.
  Field(posicao);
  if (dados_.rows.empty()) return kNull;
  // After Next passes the end, linha_ still points at the last row, so reads at Eof return that
  // row's values.
  return dados_.rows[linha_][posicao];
}

std::string TQueryAux::AsString(const std::string& nome) const {
  return Valor(Posicao(nome)).AsText();
}
std::string TQueryAux::AsString(int posicao) const {
  // Only the positional text reader trims; AsString by name returns the text untouched.
  return Apara(Valor(posicao).AsText());
}
int TQueryAux::AsInteger(const std::string& nome) const {
  return static_cast<int>(Valor(Posicao(nome)).AsInteger());
}
int TQueryAux::AsInteger(int posicao) const {
  return static_cast<int>(Valor(posicao).AsInteger());
}
std::int64_t TQueryAux::AsLargeInt(const std::string& nome) const {
  return Valor(Posicao(nome)).AsInteger();
}
double TQueryAux::AsFloat(const std::string& nome) const {
  return Valor(Posicao(nome)).AsReal();
}
double TQueryAux::AsFloat(int posicao) const {
  return Valor(posicao).AsReal();
}
TDateTime TQueryAux::AsDateTime(const std::string& nome) const {
  return DataHoraDeValor(Valor(Posicao(nome)));
}
TDateTime TQueryAux::AsDateTime(int posicao) const {
  return DataHoraDeValor(Valor(posicao));
}
bool TQueryAux::IsNull(const std::string& nome) const {
  return Valor(Posicao(nome)).IsNull();
}

}  // namespace kalmoro::data
