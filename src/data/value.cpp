/*
 * Builds a five-kind value through static factories, each of which sets the kind and one payload
 * field, and converts between kinds on request. Text and Blob share the one string field, so
 * AsText and raw return the bytes of either kind. Text becomes a number by skipping leading
 * spaces, tabs and one '+', then reading with std::from_chars, which ignores the process locale.
 * When no number can be read, the result is zero.
 */
#include "data/value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kalmoro::data {
namespace {

// Numbers in texts are read in the C form whatever the process locale is.
const char* InicioNumero(const std::string& s) {
  const char* p = s.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  // std::from_chars rejects a leading '+', so skipping one here lets "+3" read as 3. A second '+'
  // is not skipped.
  if (*p == '+') ++p;
  return p;
}

double LeReal(const std::string& s) {
  double d = 0;
  const char* b = InicioNumero(s);
  auto res = std::from_chars(b, s.data() + s.size(), d);
  // from_chars stops at the first character that cannot continue a number, so "2.5kg" gives 2.5
  // and "abc" gives 0.
  return res.ec == std::errc() ? d : 0;
}

}  // namespace

Value Value::Integer(std::int64_t v) {
  Value r;
  r.kind_ = Kind::Integer;
  r.integer_ = v;
  return r;
}

Value Value::Real(double v) {
  Value r;
  r.kind_ = Kind::Real;
  r.real_ = v;
  return r;
}

Value Value::Text(std::string v) {
  Value r;
  r.kind_ = Kind::Text;
  r.text_ = std::move(v);
  return r;
}

Value Value::Blob(std::string bytes) {
  Value r;
  r.kind_ = Kind::Blob;
  r.text_ = std::move(bytes);
  return r;
}

std::string FormataReal(double v) {
  // Whole values below 1e15 in magnitude print as plain integers, so 1e10 gives "10000000000"
  // rather than an exponent form. NaN and infinities take the to_chars path.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) {
    return std::to_string(static_cast<long long>(v));
  }
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string Value::AsText() const {
  switch (kind_) {
    case Kind::Null:
      return "";
    case Kind::Integer:
      return std::to_string(integer_);
    case Kind::Real:
      return FormataReal(real_);
    case Kind::Text:
    case Kind::Blob:
      return text_;
  }
  // Reached only when kind_ holds a value outside the enumerators.
  return "";
}

std::int64_t Value::AsInteger() const {
  switch (kind_) {
    case Kind::Null:
      return 0;
    case Kind::Integer:
      return integer_;
    case Kind::Real:
      return std::isfinite(real_) ? static_cast<std::int64_t>(real_) : 0;
    case Kind::Text:
    case Kind::Blob: {
      // "12.7" reads as 12, like a numeric text column read as an integer.
      std::int64_t i = 0;
      const char* b = InicioNumero(text_);
      const char* e = text_.data() + text_.size();
      auto res = std::from_chars(b, e, i);
      // from_chars for integers stops at '.', 'e' or 'E', so those texts go on to the real path:
      // "12.7" becomes 12 there and "1e3" becomes 1000. "12abc" stops at 'a' and returns 12 here.
      if (res.ec == std::errc() &&
          (res.ptr == e || (*res.ptr != '.' && *res.ptr != 'e' && *res.ptr != 'E'))) {
        return i;
      }
      // This path also covers integers too long for int64: "99999999999999999999" fails with
      // result_out_of_range, reads as about 1e20, and so yields 0.
      const double d = LeReal(text_);
      // 9.2e18 stays below the largest int64 (about 9.22e18), which keeps the cast in range.
      return std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<std::int64_t>(d) : 0;
    }
  }
  return 0;
}

double Value::AsReal() const {
  switch (kind_) {
    case Kind::Null:
      return 0;
    case Kind::Integer:
      return static_cast<double>(integer_);
    case Kind::Real:
      return real_;
    case Kind::Text:
    case Kind::Blob:
      return LeReal(text_);
  }
  return 0;
}

}  // namespace kalmoro::data
