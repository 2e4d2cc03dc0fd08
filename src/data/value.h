#pragma once
// One value read from or bound to the database: null, integer, real, text or
// bytes. Results of every engine are normalised to these five kinds, so the
// query layer reads them without knowing the engine. A plain value type.
#include <cstdint>
#include <string>

namespace kalmoro::data {

class Value {
 public:
  enum class Kind { Null, Integer, Real, Text, Blob };

  Value() = default;
  static Value Integer(std::int64_t v);
  static Value Real(double v);
  static Value Text(std::string v);
  static Value Blob(std::string bytes);

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }

  // Conversions with the null rules of the query layer: null gives "", 0, 0.
  // Text converts as far as it reads as a number ("12abc" -> 12, "abc" -> 0);
  // a real converts to an integer by truncation.
  std::string AsText() const;
  std::int64_t AsInteger() const;
  double AsReal() const;

  // The raw text or bytes of Text and Blob values.
  const std::string& raw() const { return text_; }

 private:
  Kind kind_ = Kind::Null;
  std::int64_t integer_ = 0;
  double real_ = 0;
  std::string text_;
};

// Formats a real the shortest way that reads back the same ("1.5", "3").
std::string FormataReal(double v);

}  // namespace kalmoro::data
