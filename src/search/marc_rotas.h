#pragma once
// The MARC routing table of the keyword dictionary: which data fields and
// subfields of a work's MARC record are indexed, and under which field kind
// (`TipoCampoDic`). Tags and codes that the table does not list are not
// indexed.
//
// The table is written once, in the code, as the rows of the cataloguing
// rules read ("245 a b p; 246 a b p", "500, 501 all"), and compiled on first
// use into a lookup by tag and subfield code. Immutable after that; safe
// from any thread.
#include <string_view>

namespace kalmoro::search {

// Field kinds of the dictionary (`TipoCampoDic`); the kind decides which flag
// of a `Dic_Obra` row is set.
enum TipoCampoDic : int {
  kCampoGeral = 1,
  kCampoTitulo = 2,
  kCampoAssunto = 3,
  kCampoAutor = 4,
  kCampoEditora = 5,
  kCampoSerie = 6,
  kCampoISBN = 7,
  kCampoIdioma = 8,
  kCampoResumo = 9,
};
inline constexpr int kTiposCampo = 9;

// One row of the table: a kind and the tags with their indexed subfield
// codes, entries separated by ";". An entry is one or more tags (separated by
// ",") followed by the subfield codes or "all" for every code.
struct RotaMarc {
  int tipo;
  std::string_view entradas;
};

class TabelaRoteamentoMarc {
 public:
  // The compiled table (built on first use).
  static const TabelaRoteamentoMarc& Instancia();

  // The kind that subfield `codigo` of data field `tag` is indexed under; 0
  // when it is not indexed. `codigo` is the subfield's `S` attribute.
  int Tipo(std::string_view tag, std::string_view codigo) const;

  // True when the tag has a row at all.
  bool TemTag(std::string_view tag) const;

 private:
  TabelaRoteamentoMarc();

  static constexpr int kSemCodigo = 128;  // index used for an empty or odd code under "all"
  // [tag 0..999][code] -> kind; an "all" entry fills every code.
  unsigned char tipos_[1000][kSemCodigo + 1] = {};
  bool temTag_[1000] = {};
};

}  // namespace kalmoro::search
