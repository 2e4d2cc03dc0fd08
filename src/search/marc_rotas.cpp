/*
 * Compiles the text rows of kRotas into two arrays indexed by tag number: tipos_ maps a tag and
 * subfield code to a field kind, and temTag_ marks each listed tag. The constructor splits each
 * row on ';', then splits each entry into words on spaces and commas. Leading three-digit words
 * become tags and the words after them become codes. Instancia builds the table once, on its first
 * call, and a malformed row throws std::logic_error from there. After construction, Tipo and
 * TemTag only read the arrays.
 */
#include "search/marc_rotas.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace kalmoro::search {
namespace {

// clang-format off
constexpr RotaMarc kRotas[] = {
  {kCampoTitulo,  "130 a; 210 a; 222 a; 240 a p; 242 a b c p; 243 a p; 245 a b p; 246 a b p; 247 a b; 490 a; "
                  "730 a; 740 a; 762 t; 765 t; 767 t; 770 t; 772 t; 773 p s t; 775 t; 776 s t; 777 q s t; "
                  "780 s t; 785 s t; 786 s t; 787 s t"},
  {kCampoAutor,   "100 a b c d q; 110 a b c d; 111 a c d n; 245 c; 700 a b c d q; 710 a b c d; 711 a c d n; "
                  "720 a e; 773 a; 774 a; 777 a"},
  {kCampoAssunto, "600 a b c d q v x y z; 610 a b c d v x y z; 611 a c d n v x y z; 630 a v x y z; "
                  "650 a v x y z; 651 a v x y z; 653 a v x y z; 697 all"},
  {kCampoGeral,   "040 all; 245 h; 250 all; 260 a c e f g; 261 all; 262 all; 300 all; 310 all; 410 all; "
                  "411 all; 500, 501, 502, 504, 505, 508, 510, 511, 518, 525, 530, 533, 534, 545, 546, 547, "
                  "550, 590 all; 654 b c 2 3; 752 all; 760 all; 800, 810, 811, 830, 856 all"},
  {kCampoEditora, "260 b"},
  {kCampoSerie,   "440 a n p v"},
  {kCampoResumo,  "520 a"},
};
// clang-format on

// 0..999 for a three-digit tag, -1 for anything else.
int NumeroTag(std::string_view tag) {
  // Exactly three ASCII digits are required, so "24", "2450" or "24a" give -1.
  if (tag.size() != 3) return -1;
  int n = 0;
  for (char c : tag) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::vector<std::string> Palavras(std::string_view texto) {
  std::vector<std::string> out;
  std::string atual;
  for (char c : texto) {
    // Spaces and commas both separate words, and runs of them add no empty word: "500, 501 all"
    // yields "500", "501", "all".
    if (c == ' ' || c == ',') {
      if (!atual.empty()) out.push_back(std::move(atual));
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (!atual.empty()) out.push_back(std::move(atual));
  return out;
}

}  // namespace

TabelaRoteamentoMarc::TabelaRoteamentoMarc() {
  for (const RotaMarc& rota : kRotas) {
    std::string_view resto = rota.entradas;
    while (!resto.empty()) {
      const size_t fim = resto.find(';');
      const std::string_view entrada = resto.substr(0, fim);
      resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
      std::vector<int> tags;
      std::vector<std::string> codigos;
      for (const std::string& p : Palavras(entrada)) {
        const int tag = NumeroTag(p);
        // Tags are collected only until the first code is seen. After that, every word is a code,
        // including a three-digit one, which then fails the single-character check below.
        if (tag >= 0 && codigos.empty()) {
          tags.push_back(tag);
        } else {
          codigos.push_back(p);
        }
      }
      // An entry missing either part throws, for example an empty piece from ";;" or "245" with no
      // codes.
      if (tags.empty() || codigos.empty()) throw std::logic_error("MARC routing entry: " + std::string(entrada));
      for (int tag : tags) {
        temTag_[tag] = true;
        for (const std::string& codigo : codigos) {
          if (codigo == "all") {
            // "all" fills cells 0 through kSemCodigo, but only those still 0. Codes given
            // explicitly earlier keep their kind, and an "all" entry never raises the conflict
            // below.
            for (int c = 0; c <= kSemCodigo; ++c) {
              if (tipos_[tag][c] == 0) tipos_[tag][c] = static_cast<unsigned char>(rota.tipo);
            }
            continue;
          }
          const unsigned char c = static_cast<unsigned char>(codigo[0]);
          // An explicit code must be a single character below 128. Index kSemCodigo is reserved
          // for empty, multi-character or non-ASCII codes.
          if (codigo.size() != 1 || c >= kSemCodigo) throw std::logic_error("MARC routing code: " + codigo);
          // Listing the same tag and code twice under one kind is accepted; listing it under two
          // different kinds throws.
          if (tipos_[tag][c] != 0 && tipos_[tag][c] != rota.tipo) {
            throw std::logic_error("MARC routing: " + codigo + " routed twice");
          }
          tipos_[tag][c] = static_cast<unsigned char>(rota.tipo);
        }
      }
    }
  }
}

const TabelaRoteamentoMarc& TabelaRoteamentoMarc::Instancia() {
  // A function-local static is initialised once, even under concurrent first calls. If the
  // constructor throws, the next call tries again.
  static const TabelaRoteamentoMarc tabela;
  return tabela;
}

int TabelaRoteamentoMarc::Tipo(std::string_view tag, std::string_view codigo) const {
  const int t = NumeroTag(tag);
  if (t < 0) return 0;
  // An empty, multi-character or non-ASCII code reads cell kSemCodigo, which only "all" entries
  // fill. So "ab" under tag 500 gives kCampoGeral, but under tag 245 it gives 0.
  const unsigned char c = codigo.size() == 1 ? static_cast<unsigned char>(codigo[0]) : 0;
  const int indice = codigo.size() == 1 && c < kSemCodigo ? c : kSemCodigo;
  return tipos_[t][indice];
}

bool TabelaRoteamentoMarc::TemTag(std::string_view tag) const {
  const int t = NumeroTag(tag);
  // True even when only some subfields of the tag are routed, for example tag 245.
  return t >= 0 && temTag_[t];
}

}  // namespace kalmoro::search
