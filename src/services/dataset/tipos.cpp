/*
 * Maps type codes to the names schemas use through a table indexed by code. Also renders a
 * Decimal96 as decimal text and builds the default schema properties for fields.
 */
#include "services/dataset/tipos.h"

#include <algorithm>

namespace kalmoro::services::dataset {
namespace {

// Entry i names code i, so the order must follow TipoDado's numbering exactly.
constexpr std::array<std::string_view, kUltimoTipo + 1> kNomes = {
    "datUnknown",   "datString",        "datDateTime", "datFloat",    "datCurrency", "datAutoInc",
    "datInteger",   "datLargeInt",      "datBoolean",  "datMemo",     "datBlob",     "datWideString",
    "datWideMemo",  "datLargeAutoInc",  "datByte",     "datShortInt", "datWord",     "datSmallInt",
    "datCardinal",  "datLargeUInt",     "datGuid",     "datXml",      "datDecimal",  "datSingleFloat",
    "datFixedChar", "datFixedWideChar", "datCursor"};

}  // namespace

std::string_view NomeTipo(TipoDado tipo) {
  const auto i = static_cast<std::size_t>(tipo);
  // A code outside the table yields an empty view.
  return i < kNomes.size() ? kNomes[i] : std::string_view();
}

std::optional<TipoDado> TipoPorNome(std::string_view nome) {
  const auto it = std::find(kNomes.begin(), kNomes.end(), nome);
  if (it == kNomes.end()) return std::nullopt;
  // The position of the match is the code; "datUnknown" gives Unknown.
  return static_cast<TipoDado>(it - kNomes.begin());
}

// The magnitude is bytes 0–11 read little-endian, built from byte 11 down. The scale is byte 14
// and the sign is the top bit of byte 15. For example, magnitude 12345 with scale 2 gives
// "123.45", and magnitude 5 with scale 3 is padded to "0005" and gives "0.005".
std::string TextoDecimal(const Decimal96& d) {
  unsigned __int128 magnitude = 0;
  for (int i = 11; i >= 0; --i) magnitude = (magnitude << 8) | d.bytes[i];
  const int escala = d.bytes[14];
  const bool negativo = (d.bytes[15] & 0x80) != 0;
  std::string digitos;
  do {
    digitos.insert(digitos.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (escala > 0) {
    if (static_cast<int>(digitos.size()) <= escala) {
      digitos.insert(0, escala - digitos.size() + 1, '0');
    }
    digitos.insert(digitos.size() - escala, 1, '.');
  }
  return negativo ? "-" + digitos : digitos;
}

Propriedades PropriedadesPadrao(const Campo& campo, bool chave) {
  return {{"Name", campo.nome},
          {"DataType", std::string(NomeTipo(campo.tipo))},
          {"Size", std::to_string(campo.tamanho)},
          {"InPrimaryKey", chave ? "True" : "False"},
          {"LogChanges", "True"}};
}

// chave is left at its default, so no field comes out InPrimaryKey True.
Esquema EsquemaPadrao(const std::vector<Campo>& campos) {
  Esquema esquema;
  esquema.campos.reserve(campos.size());
  for (const auto& c : campos) esquema.campos.push_back(PropriedadesPadrao(c));
  return esquema;
}

}  // namespace kalmoro::services::dataset
