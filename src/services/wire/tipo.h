#pragma once
// Descriptions of the types that travel in a binary message: the base types,
// enumerations, structs and arrays. A decoder needs them because the message
// carries no names or type tags; the catalogue (services/catalogo.h) owns
// them, so they live as long as the program and are read-only (thread-safe)
// once the catalogue is built.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kalmoro::services::wire {

enum class Genero {
  Integer,     // i32
  Int64,       // i64
  Double,      // f64
  Currency,    // i64, value x 10000
  Decimal,     // 16 bytes
  Boolean,     // i32, non-zero is true
  DateTime,    // f64, days since 30/12/1899
  String,      // str8 of windows-1252 bytes
  Utf8String,  // str8 of UTF-8 bytes
  WideString,  // count of UTF-16 units + UTF-16LE
  Binary,      // flag + u32 count + bytes
  Guid,        // 16 bytes
  Variant,     // i32 type code + payload
  Enumeracao,  // i32 ordinal
  Estrutura,   // flag + str8(type name) + fields in wire order
  Arranjo,     // flag + u32 count + elements
};

struct Tipo;

struct Campo {
  std::string nome;
  const Tipo* tipo = nullptr;
};

struct Tipo {
  Genero genero = Genero::Integer;
  std::string nome;                  // as in the service definition
  std::vector<std::string> valores;  // Enumeracao: names by ordinal
  std::vector<Campo> campos;         // Estrutura: declaration order
  std::vector<std::size_t> ordemFio; // Estrutura: indexes of `campos` in wire order
  const Tipo* elemento = nullptr;    // Arranjo
};

// The order in which a struct's fields travel: sorted by name compared
// case-insensitively (upper-cased, code unit by code unit, a prefix first),
// which is what every client of the format expects unless strict declaration
// order was switched on. The one place that knows this rule.
std::vector<std::size_t> OrdemDosCampos(const std::vector<Campo>& campos);

// Smallest number of bytes one value of `t` occupies on the wire; used to
// refuse counts that the remaining bytes cannot possibly hold.
std::size_t TamanhoMinimo(const Tipo& t);

// Case-insensitive (ASCII) comparison of names: services, operations, types.
bool MesmoNome(std::string_view a, std::string_view b);

}  // namespace kalmoro::services::wire
