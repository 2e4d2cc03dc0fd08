#pragma once
// TQueryAux: the complete result of one query held in memory. OpenQuery
// reads every row, gives the connection back at once and stands on the first
// row; the caller walks the rows with First/Next/Eof and reads fields by name
// (text untrimmed) or by position (0 first; text trimmed). Null reads as "",
// 0, 0.0 and date 0; on an empty result every field reads as null. Errors
// are raised without a log entry. One object belongs to one thread.
#include <cstdint>
#include <string>

#include "data/connection.h"
#include "data/query.h"

namespace kalmoro::data {

class TQueryAux {
 public:
  TQueryAux() = default;
  TQueryAux(const TQueryAux&) = delete;
  TQueryAux& operator=(const TQueryAux&) = delete;

  // Runs a query, binding `paramValue` to the statement's first parameter
  // (whatever its name) unless it is "sem parametro".
  void OpenQuery(const std::string& sql, const std::string& paramValue = kSemParametro);
  // Runs a command without parameter; answers the rows it changed.
  std::int64_t ExecSQL(const std::string& sql);
  void Close();

  void First();
  void Next();
  bool Eof() const;
  bool IsEmpty() const { return dados_.rows.empty(); }
  int RecordCount() const { return static_cast<int>(dados_.rows.size()); }

  int FieldCount() const { return static_cast<int>(dados_.columns.size()); }
  const Column& Field(int posicao) const;
  // -1 when the result has no such column (letter case ignored).
  int FieldIndex(const std::string& nome) const;

  std::string AsString(const std::string& nome) const;
  std::string AsString(int posicao) const;
  int AsInteger(const std::string& nome) const;
  int AsInteger(int posicao) const;
  std::int64_t AsLargeInt(const std::string& nome) const;
  double AsFloat(const std::string& nome) const;
  double AsFloat(int posicao) const;
  TDateTime AsDateTime(const std::string& nome) const;
  TDateTime AsDateTime(int posicao) const;
  bool IsNull(const std::string& nome) const;

  // The current row's value and the whole result (dataset streams).
  const Value& Valor(int posicao) const;
  const Result& Dados() const { return dados_; }

 private:
  int Posicao(const std::string& nome) const;

  Result dados_;
  size_t linha_ = 0;
  bool eof_ = true;
};

}  // namespace kalmoro::data
