/*
 * Writes and reads one value according to its type code. On writing, the ComoInteiro, ComoReal,
 * ComoTexto and NaFaixa helpers fetch the needed alternative from the Valor and throw through
 * NaoCabe when it does not fit. On reading, truncation and unsupported codes are reported through
 * the reader. 8-bit texts go through windows-1252 conversion with a Str8 frame. Wide texts are a
 * U32 byte count followed by UTF-16LE units. All integer kinds come back as int64, except
 * LargeUInt, which comes back as uint64.
 */
#include "services/dataset/valor_bin2.h"

#include <bit>
#include <limits>
#include <stdexcept>

#include "data/cp1252.h"
#include "services/wire/codec_valor.h"

namespace kalmoro::services::dataset {
namespace {

[[noreturn]] void NaoCabe(TipoDado tipo, const char* porque) {
  throw std::invalid_argument(std::string("valor impróprio para ") + std::string(NomeTipo(tipo)) + ": " +
                              porque);
}

// Accepts int64, uint64 up to INT64_MAX, and bool as 0 or 1; anything else throws.
std::int64_t ComoInteiro(TipoDado tipo, const Valor& valor) {
  if (auto* i = std::get_if<std::int64_t>(&valor.v)) return *i;
  if (auto* u = std::get_if<std::uint64_t>(&valor.v)) {
    if (*u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      NaoCabe(tipo, "fora da faixa");
    }
    return static_cast<std::int64_t>(*u);
  }
  if (auto* b = std::get_if<bool>(&valor.v)) return *b ? 1 : 0;
  NaoCabe(tipo, "não é um número inteiro");
}

std::int64_t NaFaixa(TipoDado tipo, const Valor& valor, std::int64_t minimo, std::int64_t maximo) {
  const std::int64_t i = ComoInteiro(tipo, valor);
  if (i < minimo || i > maximo) NaoCabe(tipo, "fora da faixa");
  return i;
}

// Only double and int64 are taken as numbers; a bool or uint64 throws here.
double ComoReal(TipoDado tipo, const Valor& valor) {
  if (auto* d = std::get_if<double>(&valor.v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&valor.v)) return static_cast<double>(*i);
  NaoCabe(tipo, "não é um número");
}

const std::string& ComoTexto(TipoDado tipo, const Valor& valor) {
  if (auto* s = std::get_if<std::string>(&valor.v)) return *s;
  NaoCabe(tipo, "não é um texto");
}

// The prefix counts bytes, not units, so "ab" is written as 4 followed by two 16-bit units.
void EscreveLargo(wire::Escritor& w, const std::string& utf8) {
  const std::u16string s = wire::Utf8ParaUtf16(utf8);
  w.U32(static_cast<std::uint32_t>(s.size() * 2));
  for (const char16_t c : s) w.U16(static_cast<std::uint16_t>(c));
}

bool LeLargo(wire::Leitor& r, Valor& valor) {
  std::uint32_t n;
  if (!r.U32(n)) return false;
  // An odd count is refused before any bytes are taken.
  if (n % 2 != 0) return r.Falha("texto UTF-16 com número ímpar de bytes");
  std::string_view bytes;
  if (!r.Bytes(n, bytes)) return false;
  std::u16string s(n / 2, u'\0');
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Low byte first, matching EscreveLargo.
    s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  valor = wire::Utf16ParaUtf8(s);
  return true;
}

constexpr std::size_t kTamanhoGuid = 36;

}  // namespace

void EscreveValor(wire::Escritor& w, TipoDado tipo, const Valor& valor) {
  switch (tipo) {
    case TipoDado::String:
    case TipoDado::Memo:
    case TipoDado::FixedChar:
      return w.Str8(data::Utf8ParaCp1252(ComoTexto(tipo, valor)));
    case TipoDado::Blob:
    case TipoDado::Cursor:
      return w.Str8(ComoTexto(tipo, valor));
    case TipoDado::WideString:
    case TipoDado::WideMemo:
    case TipoDado::FixedWideChar:
    case TipoDado::Xml:
      return EscreveLargo(w, ComoTexto(tipo, valor));
    case TipoDado::DateTime:
    case TipoDado::Float:
      return w.F64(ComoReal(tipo, valor));
    case TipoDado::SingleFloat:
      // The value is narrowed to float and its bit pattern written as U32; LeValor reverses this,
      // so precision beyond float is lost.
      return w.U32(std::bit_cast<std::uint32_t>(static_cast<float>(ComoReal(tipo, valor))));
    case TipoDado::Currency:
    case TipoDado::LargeInt:
    case TipoDado::LargeAutoInc:
      return w.I64(ComoInteiro(tipo, valor));
    case TipoDado::AutoInc:
    case TipoDado::Integer:
      // NaFaixa checks the range first, so the narrowing casts here and below never change the
      // value.
      return w.I32(static_cast<std::int32_t>(NaFaixa(tipo, valor, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max())));
    case TipoDado::Boolean:
      // Any non-zero integer or true is written as 1.
      return w.U8(ComoInteiro(tipo, valor) != 0 ? 1 : 0);
    case TipoDado::Byte:
      return w.U8(static_cast<std::uint8_t>(NaFaixa(tipo, valor, 0, 255)));
    case TipoDado::ShortInt:
      // -1 goes out as byte 255 and is read back as -1 through int8.
      return w.U8(static_cast<std::uint8_t>(NaFaixa(tipo, valor, -128, 127)));
    case TipoDado::Word:
      return w.U16(static_cast<std::uint16_t>(NaFaixa(tipo, valor, 0, 65535)));
    case TipoDado::SmallInt:
      return w.U16(static_cast<std::uint16_t>(NaFaixa(tipo, valor, -32768, 32767)));
    case TipoDado::Cardinal:
      return w.U32(static_cast<std::uint32_t>(NaFaixa(tipo, valor, 0, 4294967295LL)));
    case TipoDado::LargeUInt: {
      // A uint64 keeps its bits in the I64, so 2^63 travels as INT64_MIN and LeValor turns it back
      // into 2^63. Other alternatives must lie between 0 and INT64_MAX.
      if (auto* u = std::get_if<std::uint64_t>(&valor.v)) return w.I64(static_cast<std::int64_t>(*u));
      return w.I64(NaFaixa(tipo, valor, 0, std::numeric_limits<std::int64_t>::max()));
    }
    case TipoDado::Guid: {
      std::string_view g = ComoTexto(tipo, valor);
      // A braced form of 38 characters is reduced to the inner 36.
      if (g.size() == kTamanhoGuid + 2 && g.front() == '{' && g.back() == '}') {
        g = g.substr(1, kTamanhoGuid);
      }
      if (g.size() != kTamanhoGuid) NaoCabe(tipo, "um GUID tem 36 caracteres");
      // A GUID travels as 36 raw characters with no length prefix; the reader takes exactly 36.
      return w.Bytes(g);
    }
    case TipoDado::Decimal: {
      auto* d = std::get_if<Decimal96>(&valor.v);
      if (!d) NaoCabe(tipo, "não é um decimal");
      // Decimals travel as their 16 stored bytes, unchanged.
      return w.Bytes(std::string_view(reinterpret_cast<const char*>(d->bytes.data()), d->bytes.size()));
    }
    case TipoDado::Unknown:
      break;
  }
  // Reached for Unknown and for any code the switch does not name.
  NaoCabe(tipo, "tipo sem codificação");
}

bool LeValor(wire::Leitor& r, TipoDado tipo, Valor& valor) {
  switch (tipo) {
    case TipoDado::String:
    case TipoDado::Memo:
    case TipoDado::FixedChar: {
      std::string_view s;
      if (!r.Str8(s)) return false;
      valor = data::Cp1252ParaUtf8(s);
      return true;
    }
    case TipoDado::Blob:
    case TipoDado::Cursor: {
      std::string_view s;
      if (!r.Str8(s)) return false;
      valor = std::string(s);
      return true;
    }
    case TipoDado::WideString:
    case TipoDado::WideMemo:
    case TipoDado::FixedWideChar:
    case TipoDado::Xml:
      return LeLargo(r, valor);
    case TipoDado::DateTime:
    case TipoDado::Float: {
      double d;
      if (!r.F64(d)) return false;
      valor = d;
      return true;
    }
    case TipoDado::SingleFloat: {
      std::uint32_t u;
      if (!r.U32(u)) return false;
      valor = static_cast<double>(std::bit_cast<float>(u));
      return true;
    }
    case TipoDado::Currency:
    case TipoDado::LargeInt:
    case TipoDado::LargeAutoInc: {
      std::int64_t i;
      if (!r.I64(i)) return false;
      valor = i;
      return true;
    }
    case TipoDado::LargeUInt: {
      std::int64_t i;
      if (!r.I64(i)) return false;
      valor = static_cast<std::uint64_t>(i);
      return true;
    }
    case TipoDado::AutoInc:
    case TipoDado::Integer: {
      std::int32_t i;
      if (!r.I32(i)) return false;
      valor = std::int64_t{i};
      return true;
    }
    case TipoDado::Cardinal: {
      std::uint32_t u;
      if (!r.U32(u)) return false;
      // Stored as int64, so values above INT32_MAX stay positive.
      valor = std::int64_t{u};
      return true;
    }
    case TipoDado::Boolean: {
      std::uint8_t b;
      if (!r.U8(b)) return false;
      valor = b != 0;
      return true;
    }
    case TipoDado::Byte:
    case TipoDado::ShortInt: {
      std::uint8_t b;
      if (!r.U8(b)) return false;
      // For ShortInt the byte is sign-extended, so 0xFF reads as -1; for Byte it reads as 255.
      valor = tipo == TipoDado::Byte ? std::int64_t{b} : std::int64_t{static_cast<std::int8_t>(b)};
      return true;
    }
    case TipoDado::Word:
    case TipoDado::SmallInt: {
      std::uint16_t u;
      if (!r.U16(u)) return false;
      valor = tipo == TipoDado::Word ? std::int64_t{u} : std::int64_t{static_cast<std::int16_t>(u)};
      return true;
    }
    case TipoDado::Guid: {
      std::string_view g;
      if (!r.Bytes(kTamanhoGuid, g)) return false;
      valor = std::string(g);
      return true;
    }
    case TipoDado::Decimal: {
      std::string_view b;
      if (!r.Bytes(16, b)) return false;
      Decimal96 d;
      std::copy(b.begin(), b.end(), d.bytes.begin());
      valor = d;
      return true;
    }
    case TipoDado::Unknown:
      break;
  }
  // Unknown, or any code outside the switch, fails through the reader instead of throwing.
  return r.Falha("tipo de dado " + std::to_string(static_cast<int>(tipo)) + " sem codificação");
}

}  // namespace kalmoro::services::dataset
