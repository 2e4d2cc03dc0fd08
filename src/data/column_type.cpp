/*
 * Maps an engine's declared type name to a ColumnType by upper-casing it and testing for
 * substrings in a fixed order, where the first match wins. It also keeps the original text and,
 * for character types, the declared length.
 */
#include "data/column_type.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace kalmoro::data {

void ColumnFromDeclaredType(std::string_view declared, Column& column) {
  std::string t;
  for (char c : declared) t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  column.declaredType = std::string(declared);
  column.size = 0;
  const auto has = [&](const char* s) { return t.find(s) != std::string::npos; };
  if (t.empty()) {
    column.type = ColumnType::Unknown;
  } else if (has("BIGINT") || t == "INT8") {
    column.type = ColumnType::BigInt;
  } else if (has("INT")) {
    column.type = ColumnType::Integer;
  } else if (has("CHAR") || has("TEXT") || has("CLOB")) {
    const size_t open = t.find('(');
    // atoi reads the digits after the first '(': "VARCHAR(60)" gives 60 and Text, while "TEXT" or
    // "CHAR(x)" gives 0 and Memo.
    column.size = open == std::string::npos ? 0 : std::atoi(t.c_str() + open + 1);
    column.type = column.size > 0 ? ColumnType::Text : ColumnType::Memo;
  } else if (has("TIMESTAMP") || has("DATETIME")) {
    column.type = ColumnType::DateTime;
  } else if (has("DATE")) {
    column.type = ColumnType::Date;
  } else if (has("REAL") || has("FLOA") || has("DOUB") || has("NUMERIC") || has("DECIMAL")) {
    column.type = ColumnType::Real;
  } else if (has("BOOL")) {
    column.type = ColumnType::Boolean;
  } else if (has("BLOB") || has("BYTEA")) {
    column.type = ColumnType::Blob;
  } else {
    column.type = ColumnType::Unknown;
  }
}

}  // namespace kalmoro::data
