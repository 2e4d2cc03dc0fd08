/*
 * Converts between JSON and typed wire values in both directions, using the catalogue type `t` to
 * decide how each JSON value is read and checked. ValorDeJson walks the JSON and the type tree
 * together, recursing into structure fields and array elements and extending `onde` into a path
 * such as `p.campo[2]` for error messages. JsonDeValor visits the variant held by a value and
 * recurses the same way. Base64 and DeBase64 carry Binary payloads as text, and Hex spells Decimal
 * and Guid bytes. Decimal, Guid and Variant can be written to JSON but are rejected when read.
 */
#include "json_valor.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "data/tdatetime.h"
#include "services/wire/codec_valor.h"

namespace kalmoro::call {

namespace wire = services::wire;
using nlohmann::json;

namespace {

// Standard base64 alphabet, indexed by a 6-bit value, 0 to 63.
constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Never returns: it throws std::invalid_argument naming the path, the JSON as text and the
// expected type, which lets each switch case below test and fall straight into it.
[[noreturn]] void NaoCabe(const std::string& onde, const wire::Tipo& t, const json& j) {
  throw std::invalid_argument(onde + ": " + j.dump() + " não é um " + t.nome);
}

// Spells each byte as two uppercase hex digits, high nibble first: 0x3A gives "3A".
std::string Hex(const wire::Bytes16& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (auto x : b) {
    s.push_back(d[x >> 4]);
    s.push_back(d[x & 15]);
  }
  return s;
}

}  // namespace

// Encodes three bytes at a time into four characters, then pads the tail with '='. "Ma" (0x4D
// 0x61) becomes 0x4D6100, split into 6-bit groups 19, 22, 4, giving "TWE="; a single "M" gives
// "TQ==".
std::string Base64(const std::string& bytes) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    // Takes the 24-bit group from its top 6 bits down: shifts 18, 12, 6, 0.
    for (int k = 18; k >= 0; k -= 6) out.push_back(kAlfabeto[(v >> k) & 63]);
  }
  // Reached only when one or two bytes remain; the missing bytes count as zero.
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out.push_back(kAlfabeto[(v >> 18) & 63]);
    out.push_back(kAlfabeto[(v >> 12) & 63]);
    out.push_back(i + 1 < bytes.size() ? kAlfabeto[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Decodes by building up 6 bits per character and emitting a byte whenever 8 or more bits are
// held. Leftover bits at the end, which are zero padding, are dropped, so the '=' characters are
// not needed to find the length.
std::string DeBase64(const std::string& texto) {
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (char c : texto) {
    // Padding and line breaks or spaces carry no data and are skipped anywhere in the text.
    if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
    const char* p = std::strchr(kAlfabeto, c);
    // strchr also finds the string's own terminator when searching for '\0', so an embedded NUL
    // must be rejected separately.
    if (p == nullptr || c == '\0') throw std::invalid_argument("base64 inválido");
    v = (v << 6) | static_cast<unsigned>(p - kAlfabeto);
    bits += 6;
    // `bits` stays below 8 after each byte, so the low `bits` bits of `v` are the ones not yet
    // emitted.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((v >> bits) & 0xFF));
    }
  }
  return out;
}

// JSON null gives the type's default value, whatever the type is. Otherwise the JSON kind must
// match the type's genre or the call throws with `onde` as the path.
wire::Valor ValorDeJson(const json& j, const wire::Tipo& t, const std::string& onde) {
  using wire::Genero;
  if (j.is_null()) return wire::ValorPadrao(t);
  switch (t.genero) {
    case Genero::Integer:
      if (!j.is_number_integer()) NaoCabe(onde, t, j);
      return j.get<std::int32_t>();
    case Genero::Int64:
      if (!j.is_number_integer()) NaoCabe(onde, t, j);
      return j.get<std::int64_t>();
    case Genero::Double:
      if (!j.is_number()) NaoCabe(onde, t, j);
      return j.get<double>();
    case Genero::Currency:
      if (!j.is_number()) NaoCabe(onde, t, j);
      // Currency is kept as a whole number of ten-thousandths, rounded to the nearest: 12.345
      // becomes 123450.
      return wire::Moeda{static_cast<std::int64_t>(std::llround(j.get<double>() * 10000))};
    case Genero::Boolean:
      if (!j.is_boolean()) NaoCabe(onde, t, j);
      return j.get<bool>();
    case Genero::DateTime: {
      // A number is taken as the day count as it stands. A string must parse as a date and time,
      // or the value is rejected.
      if (j.is_number()) return wire::DataHora{j.get<double>()};
      data::TDateTime d;
      if (!j.is_string() || !data::LeDataHora(j.get<std::string>(), d)) NaoCabe(onde, t, j);
      return wire::DataHora{d};
    }
    case Genero::String:
    case Genero::Utf8String:
      if (!j.is_string()) NaoCabe(onde, t, j);
      return wire::Texto{j.get<std::string>()};
    case Genero::WideString:
      if (!j.is_string()) NaoCabe(onde, t, j);
      return wire::TextoLargo{wire::Utf8ParaUtf16(j.get<std::string>())};
    case Genero::Binary:
      if (!j.is_string()) NaoCabe(onde, t, j);
      return wire::Binario{DeBase64(j.get<std::string>())};
    case Genero::Enumeracao:
      // An enumeration accepts either an ordinal within 0..size-1 or one of its value names
      // compared through MesmoNome; anything else throws.
      if (j.is_number_integer()) {
        auto o = j.get<std::int64_t>();
        if (o < 0 || o >= static_cast<std::int64_t>(t.valores.size())) NaoCabe(onde, t, j);
        return wire::Enumerado{static_cast<std::int32_t>(o)};
      }
      if (j.is_string()) {
        for (std::size_t i = 0; i < t.valores.size(); ++i) {
          if (wire::MesmoNome(t.valores[i], j.get<std::string>())) return wire::Enumerado{static_cast<std::int32_t>(i)};
        }
      }
      NaoCabe(onde, t, j);
    case Genero::Estrutura: {
      if (!j.is_object()) NaoCabe(onde, t, j);
      wire::Estrutura e;
      e.tipo = &t;
      // Every field starts at its type's default, so fields missing from the JSON object keep
      // their defaults.
      for (const auto& c : t.campos) e.campos.push_back(wire::ValorPadrao(*c.tipo));
      for (const auto& [nome, valor] : j.items()) {
        wire::Valor* campo = e.Campo(nome);
        if (campo == nullptr) throw std::invalid_argument(onde + ": " + t.nome + " não tem o campo " + nome);
        // Campo returns a pointer into `e.campos`, so the offset from its start is the field index
        // used to find that field's type.
        std::size_t i = static_cast<std::size_t>(campo - e.campos.data());
        *campo = ValorDeJson(valor, *t.campos[i].tipo, onde + "." + nome);
      }
      return e;
    }
    case Genero::Arranjo: {
      if (!j.is_array()) NaoCabe(onde, t, j);
      wire::Lista l;
      // Elements are read by position, and the index is added to the error path.
      for (std::size_t i = 0; i < j.size(); ++i) {
        l.itens.push_back(ValorDeJson(j[i], *t.elemento, onde + "[" + std::to_string(i) + "]"));
      }
      return l;
    }
    case Genero::Decimal:
    case Genero::Guid:
    case Genero::Variant:
      break;
  }
  // Reached by Decimal, Guid and Variant, which have no JSON reading.
  throw std::invalid_argument(onde + ": o tipo " + t.nome + " não é aceito em JSON");
}

json JsonDeValor(const wire::Valor& v, const wire::Tipo& t) {
  using wire::Genero;
  // A nil value becomes JSON null before the variant is looked at.
  if (v.Nil()) return nullptr;
  return std::visit(
      [&](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, wire::DataHora>) {
          // A zero day count is written as an empty string, not as a date.
          return x.dias == 0 ? json("") : json(data::TextoIsoDataHora(x.dias));
        } else if constexpr (std::is_same_v<T, wire::Texto>) {
          return x.valor;
        } else if constexpr (std::is_same_v<T, wire::TextoLargo>) {
          return wire::Utf16ParaUtf8(x.valor);
        } else if constexpr (std::is_same_v<T, wire::Binario>) {
          return Base64(x.bytes);
        } else if constexpr (std::is_same_v<T, wire::Moeda>) {
          // Turns ten-thousandths back into units: 123450 gives 12.345.
          return static_cast<double>(x.decimilesimos) / 10000.0;
        } else if constexpr (std::is_same_v<T, wire::Decimal> || std::is_same_v<T, wire::Guid>) {
          // Decimal and Guid are written as hex text only.
          return Hex(x.bytes);
        } else if constexpr (std::is_same_v<T, wire::Variante>) {
          return json{{"codigo", x.codigo}, {"payload", Base64(x.payload)}};
        } else if constexpr (std::is_same_v<T, wire::Enumerado>) {
          // An ordinal that names a value is written as that name; an out-of-range ordinal is
          // written as the bare number.
          if (x.ordinal >= 0 && static_cast<std::size_t>(x.ordinal) < t.valores.size()) return t.valores[x.ordinal];
          return x.ordinal;
        } else if constexpr (std::is_same_v<T, wire::Estrutura>) {
          json o = json::object();
          // Pairs fields by position and stops at the shorter of the type's and the value's field
          // lists.
          for (std::size_t i = 0; i < t.campos.size() && i < x.campos.size(); ++i) {
            o[t.campos[i].nome] = JsonDeValor(x.campos[i], *t.campos[i].tipo);
          }
          return o;
        } else if constexpr (std::is_same_v<T, wire::Lista>) {
          json a = json::array();
          for (const auto& item : x.itens) a.push_back(JsonDeValor(item, *t.elemento));
          return a;
        } else if constexpr (std::is_same_v<T, wire::Nulo>) {
          return nullptr;
        } else {
          // The remaining alternatives, such as numbers and booleans, convert to JSON directly.
          return x;
        }
      },
      v.v);
}

}  // namespace kalmoro::call
