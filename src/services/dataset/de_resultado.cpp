/*
 * Derives one field per result column and then streams the rows through EscritorBin2.
 * CampoDaColuna scans every row of a column once. It records which value kinds occur, whether the
 * integers fit 32 bits, whether values in date columns parse as dates, and how long the longest
 * text is. It then picks the field type from the declared column type or, when none is declared,
 * from those findings. ValorDoCampo later converts each value to the chosen type.
 */
#include "services/dataset/de_resultado.h"

#include <algorithm>
#include <limits>

#include "data/cp1252.h"
#include "data/tdatetime.h"

namespace kalmoro::services::dataset {
namespace {

using data::ColumnType;
using data::Value;

// Characters as the client counts them: windows-1252 bytes.
int Caracteres(const Value& v) {
  const std::string texto = v.AsText();
  std::size_t n = 0;
  // Counts one per step of ProximoCodigoUtf8 over the text, and caps the result at the int maximum
  // so it fits a field size.
  for (std::size_t pos = 0; pos < texto.size(); ++n) data::ProximoCodigoUtf8(texto, pos);
  return static_cast<int>(std::min<std::size_t>(n, std::numeric_limits<int>::max()));
}

bool CabeEm32(std::int64_t i) {
  return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
}

bool EhDataHora(const Value& v) {
  // Numbers are accepted as dates without parsing and blobs never are; only text goes through
  // LeDataHora.
  if (v.kind() != Value::Kind::Text) return v.kind() != Value::Kind::Blob;
  data::TDateTime t;
  return data::LeDataHora(v.raw(), t);
}

Campo CampoDaColuna(const data::Result& r, std::size_t j) {
  const data::Column& coluna = r.columns[j];
  // Without a declared type the engine judged by the first value only; all
  // the values decide instead.
  const ColumnType tipoColuna = coluna.declaredType.empty() ? ColumnType::Unknown : coluna.type;
  Campo campo{coluna.name, TipoDado::String, 0};
  // An all-null column leaves these flags at their starting values, so temValor is what tells that
  // case apart.
  bool temValor = false, soInteiros = true, soNumeros = true, temBytes = false, soDatas = true, cabe32 = true;
  int maisLongo = 0;
  // Lengths are measured only where a text field can result, which spares the text conversion for
  // numeric and blob columns.
  const bool medeTexto = tipoColuna == ColumnType::Text || tipoColuna == ColumnType::Unknown ||
                         tipoColuna == ColumnType::Date || tipoColuna == ColumnType::DateTime;
  for (const auto& linha : r.rows) {
    const Value& v = linha[j];
    if (v.IsNull()) continue;
    const auto k = v.kind();
    temValor = true;
    soInteiros &= k == Value::Kind::Integer;
    soNumeros &= k == Value::Kind::Integer || k == Value::Kind::Real;
    temBytes |= k == Value::Kind::Blob;
    // A single integer outside the 32-bit range, such as 3000000000, turns the whole column into
    // LargeInt.
    if (k == Value::Kind::Integer) cabe32 &= CabeEm32(v.AsInteger());
    if (tipoColuna == ColumnType::Date || tipoColuna == ColumnType::DateTime) soDatas &= EhDataHora(v);
    if (medeTexto) maisLongo = std::max(maisLongo, Caracteres(v));
  }
  // A Memo keeps size 0, while a String gets at least 1, so a column holding only empty text still
  // has a positive size.
  const auto comoTexto = [&](int tamanho) {
    if (tamanho > kMaiorString) {
      campo.tipo = TipoDado::Memo;
    } else {
      campo.tipo = TipoDado::String;
      campo.tamanho = std::max(tamanho, 1);
    }
  };
  switch (tipoColuna) {
    case ColumnType::Integer: campo.tipo = cabe32 ? TipoDado::Integer : TipoDado::LargeInt; break;
    case ColumnType::BigInt: campo.tipo = TipoDado::LargeInt; break;
    case ColumnType::Real: campo.tipo = TipoDado::Float; break;
    // The declared size wins unless a value is longer. A declared size of 20 with a 25-character
    // value gives a String of 25, and anything beyond kMaiorString characters gives a Memo.
    case ColumnType::Text: comoTexto(std::max(coluna.size, maisLongo)); break;
    case ColumnType::Memo: campo.tipo = TipoDado::Memo; break;
    case ColumnType::Date:
    case ColumnType::DateTime:
      if (soDatas) {
        campo.tipo = TipoDado::DateTime;
      } else {
        comoTexto(maisLongo);
      }
      break;
    case ColumnType::Boolean: campo.tipo = TipoDado::Boolean; break;
    case ColumnType::Blob: campo.tipo = TipoDado::Blob; break;
    case ColumnType::Unknown:
      if (!temValor) {
        comoTexto(0);  // only nulls: nothing tells what the column is
      } else if (temBytes) {
        campo.tipo = TipoDado::Blob;
      } else if (soInteiros) {
        campo.tipo = cabe32 ? TipoDado::Integer : TipoDado::LargeInt;
      } else if (soNumeros) {
        campo.tipo = TipoDado::Float;
      } else {
        comoTexto(maisLongo);
      }
      break;
  }
  return campo;
}

}  // namespace

Valor ValorDoCampo(TipoDado tipo, const Value& v) {
  if (v.IsNull()) return {};
  switch (tipo) {
    case TipoDado::Integer:
    case TipoDado::LargeInt: return v.AsInteger();
    case TipoDado::Float: return v.AsReal();
    case TipoDado::Boolean:
      if (v.kind() == Value::Kind::Text) {
        const std::string& t = v.raw();
        // Any other text, such as "yes" or "0", reads as false.
        return t == "1" || t == "t" || t == "T" || t == "true" || t == "TRUE" || t == "True";
      }
      return v.AsReal() != 0;
    case TipoDado::DateTime: return data::DataHoraDeValor(v);
    // Text is sent as its raw bytes in a Blob field; other kinds go through their text form.
    case TipoDado::Blob: return v.kind() == Value::Kind::Blob || v.kind() == Value::Kind::Text ? v.raw() : v.AsText();
    default: return v.AsText();
  }
}

std::vector<Campo> CamposDeResultado(const data::Result& resultado) {
  std::vector<Campo> campos;
  campos.reserve(resultado.columns.size());
  for (std::size_t j = 0; j < resultado.columns.size(); ++j) campos.push_back(CampoDaColuna(resultado, j));
  return campos;
}

void EscreveResultado(EscritorBin2& escritor, const std::string& nome, const data::Result& resultado,
                      bool comEsquema) {
  const std::vector<Campo> campos = CamposDeResultado(resultado);
  // The schema is always built from the fields, even when comEsquema leaves it unused.
  const Esquema esquema = EsquemaPadrao(campos);
  escritor.IniciaDataset(nome, campos, comEsquema ? &esquema : nullptr);
  Linha linha(campos.size());
  for (const auto& origem : resultado.rows) {
    for (std::size_t j = 0; j < campos.size(); ++j) {
      // A row shorter than the column list gets nulls for the missing fields.
      linha[j] = j < origem.size() ? ValorDoCampo(campos[j].tipo, origem[j]) : Valor{};
    }
    escritor.Linha(linha);
  }
  escritor.TerminaDataset();
}

std::string StreamDeResultado(const data::Result& resultado, const std::string& nome) {
  EscritorBin2 escritor;
  EscreveResultado(escritor, nome, resultado, true);
  return escritor.Conclui();
}

}  // namespace kalmoro::services::dataset
