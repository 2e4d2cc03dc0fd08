/*
 * Converts between windows-1252 bytes and UTF-8 through Unicode code points. CodigoCp1252 and
 * ByteCp1252 map a single byte to and from a code point, and only bytes 0x80..0x9F go through the
 * kAltos table. AcrescentaUtf8 encodes one code point, and ProximoCodigoUtf8 decodes one and
 * reports bad input as kInvalido. The two string functions chain these, one byte or one sequence
 * at a time.
 */
#include "data/cp1252.h"

#include <array>

namespace kalmoro::data {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Sentinel for an undecodable byte; it lies above 0x10FFFF, so it never collides with a real code
// point.
constexpr char32_t kInvalido = 0xFFFFFFFF;

}  // namespace

char32_t CodigoCp1252(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kAltos[b - 0x80];
  return b;
}

// Code points outside the direct ranges are found by a linear search of the 32 table entries. A
// code point that is not in the table gives -1.
int ByteCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kAltos.size(); ++i) {
    if (kAltos[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// Does not validate cp. For example, 0xE9 becomes 0xC3 0xA9: 0xC0|(0xE9>>6) and 0x80|(0xE9&0x3F).
void AcrescentaUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Precondition: pos < s.size(), because s[pos] is read unchecked.
char32_t ProximoCodigoUtf8(std::string_view s, size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return kInvalido;
  }
  // A lead byte whose continuation bytes would run past the end of s is invalid on its own.
  if (pos + extra >= s.size()) {
    ++pos;
    return kInvalido;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kInvalido;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not UTF-8.
  static constexpr char32_t kMinimo[] = {0, 0x80, 0x800, 0x10000};
  // kMinimo is indexed by the number of continuation bytes. For example, C0 80 decodes to 0, which
  // is below 0x80, so it is rejected as overlong.
  if (cp < kMinimo[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kInvalido;
  }
  pos += extra + 1;
  return cp;
}

std::string Cp1252ParaUtf8(std::string_view bytes) {
  std::string out;
  // Reserves extra room because bytes from 0x80 up grow to two or three bytes in UTF-8.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char b : bytes) AcrescentaUtf8(out, CodigoCp1252(b));
  return out;
}

std::string Utf8ParaCp1252(std::string_view utf8, char substituto) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t inicio = pos;
    const char32_t cp = ProximoCodigoUtf8(utf8, pos);
    if (cp == kInvalido) {
      // Only the first byte is copied raw, because pos advanced by one. The following bytes are
      // decoded again on the next turn of the loop.
      out += utf8[inicio];
      continue;
    }
    const int b = ByteCp1252(cp);
    out += b < 0 ? substituto : static_cast<char>(b);
  }
  return out;
}

}  // namespace kalmoro::data
