/*
 * Implements the :name scanner that Connection::Execute uses. TranslateParams copies the statement
 * character by character, passes quoted and commented spans through whole via SkipSpan, and
 * replaces each :name with a positional marker. OrderParams then lines the caller's Params up with
 * those markers.
 */
#include "data/sql_params.h"

#include <cctype>

#include "data/erro_banco.h"

namespace kalmoro::data {
namespace {

bool IsNameChar(char c) {
  // Bytes from 0x80 up count as name characters, so UTF-8 letters inside a name do not end it.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Case folding is ASCII only; bytes above 0x7F must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Length of the quoted or commented span starting at i, or 0.
size_t SkipSpan(std::string_view s, size_t i) {
  const char c = s[i];
  // A doubled quote inside the span is an escape, not its end; an unclosed quote runs to the end
  // of the text.
  if (c == '\'' || c == '"' || c == '`') {
    size_t j = i + 1;
    while (j < s.size()) {
      if (s[j] == c) {
        if (j + 1 < s.size() && s[j + 1] == c) {
          j += 2;
          continue;
        }
        return j + 1 - i;
      }
      ++j;
    }
    return s.size() - i;
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
    size_t j = s.find('\n', i);
    return (j == std::string_view::npos ? s.size() : j) - i;
  }
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    size_t j = s.find("*/", i + 2);
    return (j == std::string_view::npos ? s.size() : j + 2) - i;
  }
  if (c == '$') {
    // $tag$ ... $tag$ (PostgreSQL function bodies)
    size_t j = i + 1;
    while (j < s.size() && IsNameChar(s[j]) && !std::isdigit(static_cast<unsigned char>(s[i + 1]))) ++j;
    if (j < s.size() && s[j] == '$') {
      const std::string_view tag = s.substr(i, j + 1 - i);
      size_t end = s.find(tag, j + 1);
      return (end == std::string_view::npos ? s.size() : end + tag.size()) - i;
    }
  }
  return 0;
}

}  // namespace

TranslatedSql TranslateParams(std::string_view sql, Motor motor) {
  TranslatedSql out;
  out.text.reserve(sql.size() + 8);
  size_t i = 0;
  while (i < sql.size()) {
    if (size_t n = SkipSpan(sql, i)) {
      out.text.append(sql.substr(i, n));
      i += n;
      continue;
    }
    const char c = sql[i];
    if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {  // cast
      out.text += "::";
      i += 2;
      continue;
    }
    // A ':' right after a name character, as in "a:b", is copied unchanged.
    const bool prevName = i > 0 && IsNameChar(sql[i - 1]);
    if (c == ':' && !prevName && i + 1 < sql.size() && IsNameChar(sql[i + 1])) {
      size_t j = i + 1;
      while (j < sql.size() && IsNameChar(sql[j])) ++j;
      const std::string_view name = sql.substr(i + 1, j - i - 1);
      size_t index = 0;
      while (index < out.names.size() && !SameName(out.names[index], name)) ++index;
      if (index == out.names.size()) out.names.emplace_back(name);
      out.text += motor == Motor::PostgreSQL ? "$" : "?";
      out.text += std::to_string(index + 1);
      i = j;
      continue;
    }
    out.text += c;
    ++i;
  }
  return out;
}

std::vector<const Value*> OrderParams(const TranslatedSql& sql, const Params& params) {
  static const Value kNull;
  // Every slot starts at the static null, so a marker the caller left unbound binds null. The
  // pointers refer into params and kNull, so the vector is valid only while params lives.
  std::vector<const Value*> values(sql.names.size(), &kNull);
  for (const Param& p : params) {
    bool found = false;
    for (size_t i = 0; i < sql.names.size(); ++i) {
      if (SameName(sql.names[i], p.name)) {
        // A name given twice in params keeps the later value.
        values[i] = &p.value;
        found = true;
      }
    }
    if (!found) throw ParameterError("Parameter '" + p.name + "' not found");
  }
  return values;
}

}  // namespace kalmoro::data
