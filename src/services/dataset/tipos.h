#pragma once
// The content of a binary dataset stream (Bin2, signature "DABIN200") as
// plain values: datasets (field list, optional schema, rows) and deltas (the
// change sets of UpdateData). The writer (escritor_bin2.h) and the reader
// (leitor_bin2.h) turn them into bytes and back. Plain value types; copy
// freely, share nothing.
//
// Values in memory, by data type:
//   texts of every kind (String, Memo, FixedChar, WideString, WideMemo,
//   FixedWideChar, Xml) and Guid   UTF-8 std::string; the 8-bit kinds travel
//                                  as windows-1252, the wide ones as UTF-16LE
//   Blob, Cursor                   bytes in std::string
//   DateTime                       double, days since 30/12/1899 (wall clock)
//   Float, SingleFloat             double
//   Currency                       int64, value x 10000
//   Boolean                        bool
//   all integer kinds              int64 (LargeUInt: uint64)
//   Decimal                        Decimal96
// A null value is std::monostate.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kalmoro::services::dataset {

// Type codes of the stream; the numbers travel on the wire.
enum class TipoDado : std::uint8_t {
  Unknown = 0,
  String = 1,
  DateTime = 2,
  Float = 3,
  Currency = 4,
  AutoInc = 5,
  Integer = 6,
  LargeInt = 7,
  Boolean = 8,
  Memo = 9,
  Blob = 10,
  WideString = 11,
  WideMemo = 12,
  LargeAutoInc = 13,
  Byte = 14,
  ShortInt = 15,
  Word = 16,
  SmallInt = 17,
  Cardinal = 18,
  LargeUInt = 19,
  Guid = 20,
  Xml = 21,
  Decimal = 22,
  SingleFloat = 23,
  FixedChar = 24,
  FixedWideChar = 25,
  Cursor = 26,
};
inline constexpr int kUltimoTipo = 26;

// "datString", "datInteger", ... as schemas name the types; "" for a code
// outside the enumeration.
std::string_view NomeTipo(TipoDado tipo);
std::optional<TipoDado> TipoPorNome(std::string_view nome);

// A 96-bit decimal exactly as it travels: magnitude (12 bytes, little-endian)
// and flags (scale in bits 16-23, sign in bit 31).
struct Decimal96 {
  std::array<std::uint8_t, 16> bytes{};
  bool operator==(const Decimal96&) const = default;
};

// Decimal text of a Decimal96 ("-123.45").
std::string TextoDecimal(const Decimal96& d);

struct Valor {
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Decimal96> v;

  Valor() = default;
  template <class T>
  Valor(T x) : v(std::move(x)) {}
  bool Nulo() const { return std::holds_alternative<std::monostate>(v); }
  bool operator==(const Valor&) const = default;
};

using Linha = std::vector<Valor>;

// One schema property: a name and a textual value, which may be null.
struct Propriedade {
  std::string nome;
  std::optional<std::string> valor;
  bool operator==(const Propriedade&) const = default;
};
using Propriedades = std::vector<Propriedade>;

// A field of the data part.
struct Campo {
  std::string nome;
  TipoDado tipo = TipoDado::String;
  std::int32_t tamanho = 0;
  bool operator==(const Campo&) const = default;
};

// The schema block: every field (and every parameter) carries the same
// property names, in the same order.
struct Esquema {
  std::vector<Propriedades> campos;
  std::vector<Propriedades> parametros;
  bool operator==(const Esquema&) const = default;
};

// The schema properties this server writes for a field: Name, DataType,
// Size, InPrimaryKey and LogChanges.
Propriedades PropriedadesPadrao(const Campo& campo, bool chave = false);
Esquema EsquemaPadrao(const std::vector<Campo>& campos);

struct Dataset {
  std::string nome;
  std::optional<Esquema> esquema;  // absent: schema flag 0
  std::vector<Campo> campos;
  std::vector<Linha> linhas;  // each as long as `campos`
  bool operator==(const Dataset&) const = default;
};

enum class TipoMudanca : std::int32_t { Insercao = 0, Alteracao = 1, Exclusao = 2 };
enum class SituacaoMudanca : std::int32_t { Pendente = 0, Resolvida = 1, Falhou = 2 };

struct CampoDelta {
  std::string nome;
  TipoDado tipo = TipoDado::String;
  bool operator==(const CampoDelta&) const = default;
};

// One change of a delta. `antigos` and `novos` have one entry per logged
// field; a null entry means the value is absent from that half.
struct Mudanca {
  TipoMudanca tipo = TipoMudanca::Insercao;
  std::int32_t recId = 0;
  SituacaoMudanca situacao = SituacaoMudanca::Pendente;
  std::string mensagem;  // UTF-8
  Linha antigos;
  Linha novos;
  bool operator==(const Mudanca&) const = default;
};

// A delta with no change travels as the bare count 0: its fields, keys and
// flag are then empty.
struct Delta {
  std::string nome;  // the table's name
  std::vector<CampoDelta> campos;
  std::vector<std::string> chaves;
  bool reduzido = false;
  std::vector<Mudanca> mudancas;
  bool operator==(const Delta&) const = default;
};

using Elemento = std::variant<Dataset, Delta>;

struct StreamBin2 {
  std::vector<Elemento> elementos;
  bool operator==(const StreamBin2&) const = default;
};

inline constexpr std::string_view kAssinaturaBin2 = "DABIN200";

}  // namespace kalmoro::services::dataset
