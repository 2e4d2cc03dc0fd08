#pragma once
// The generic value model of the binary message: one `Valor` holds any value
// that a parameter, result or struct field can carry. Decoders produce it by
// the types of the catalogue; operations read and write it through typed
// accessors (services/chamada.h). A plain value type: copy freely, no sharing.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "services/wire/tipo.h"

namespace kalmoro::services::wire {

struct Nulo {
  bool operator==(const Nulo&) const = default;
};

// DateTime: days since 30/12/1899, fraction = wall-clock time of day.
struct DataHora {
  double dias = 0;
  bool operator==(const DataHora&) const = default;
};

// String (and Utf8String) in memory: UTF-8 text, converted to windows-1252 at
// the wire; or, when `bruto`, bytes that pass the codec untouched (ISO 2709
// records whose lengths were counted in their own bytes).
struct Texto {
  std::string valor;
  bool bruto = false;
  bool operator==(const Texto&) const = default;
};

struct TextoLargo {
  std::u16string valor;
  bool operator==(const TextoLargo&) const = default;
};

struct Binario {
  std::string bytes;
  bool operator==(const Binario&) const = default;
};

// Currency as its exact fixed-point integer (value x 10000).
struct Moeda {
  std::int64_t decimilesimos = 0;
  bool operator==(const Moeda&) const = default;
};

using Bytes16 = std::array<std::uint8_t, 16>;

struct Decimal {
  Bytes16 bytes{};  // 96-bit magnitude LE + flags (scale, sign)
  bool operator==(const Decimal&) const = default;
};

struct Guid {
  Bytes16 bytes{};  // Windows layout, as on the wire
  bool operator==(const Guid&) const = default;
};

struct Enumerado {
  std::int32_t ordinal = 0;
  bool operator==(const Enumerado&) const = default;
};

// Variant: its type code and the payload bytes exactly as they travel.
struct Variante {
  std::uint32_t codigo = 0;
  std::string payload;
  bool operator==(const Variante&) const = default;
};

struct Valor;

// Fields in declaration order of `tipo`.
struct Estrutura {
  const Tipo* tipo = nullptr;
  std::vector<Valor> campos;
  bool operator==(const Estrutura&) const;
  const Valor* Campo(std::string_view nome) const;
  Valor* Campo(std::string_view nome);
};

struct Lista {
  std::vector<Valor> itens;
  bool operator==(const Lista&) const;
};

struct Valor {
  using Variante_ = std::variant<Nulo, std::int32_t, std::int64_t, double, bool, DataHora, Moeda, Decimal, Texto,
                                 TextoLargo, Binario, Guid, Enumerado, Variante, Estrutura, Lista>;
  Variante_ v;

  Valor() = default;
  template <class T>
  Valor(T x) : v(std::move(x)) {}

  bool Nil() const { return std::holds_alternative<Nulo>(v); }
  bool operator==(const Valor&) const = default;
};

// The value an absent argument takes: 0, "", false, nil struct/array/Binary.
Valor ValorPadrao(const Tipo& t);

}  // namespace kalmoro::services::wire
