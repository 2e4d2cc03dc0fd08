/*
 * Orders struct fields for the wire, gives the smallest encoded size of each type and compares
 * names, all with the same ASCII-only case folding done by Maiuscula.
 */
#include "services/wire/tipo.h"

#include <algorithm>
#include <numeric>

namespace kalmoro::services::wire {
namespace {
// Only a to z are folded. Bytes of 128 and up, such as the bytes of UTF-8 accented letters,
// compare as raw unsigned values.
unsigned char Maiuscula(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}
}  // namespace

std::vector<std::size_t> OrdemDosCampos(const std::vector<Campo>& campos) {
  std::vector<std::size_t> ordem(campos.size());
  std::iota(ordem.begin(), ordem.end(), std::size_t{0});
  // Stable sort, so names that differ only in case keep their declaration order. For example,
  // beta, Alfa, ALFA2 come out as Alfa, ALFA2, beta.
  std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
    const std::string& x = campos[a].nome;
    const std::string& y = campos[b].nome;
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char p, char q) { return Maiuscula(p) < Maiuscula(q); });
  });
  return ordem;
}

std::size_t TamanhoMinimo(const Tipo& t) {
  switch (t.genero) {
    case Genero::Integer:
    case Genero::Boolean:
    case Genero::Enumeracao:
    case Genero::String:
    case Genero::Utf8String:
    case Genero::WideString:
    case Genero::Variant:
      return 4;
    case Genero::Int64:
    case Genero::Double:
    case Genero::Currency:
    case Genero::DateTime:
      return 8;
    case Genero::Decimal:
    case Genero::Guid:
      return 16;
    // A nil value of these types takes only its one flag byte.
    case Genero::Binary:
    case Genero::Estrutura:
    case Genero::Arranjo:
      return 1;
  }
  return 1;
}

bool MesmoNome(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) { return Maiuscula(p) == Maiuscula(q); });
}

}  // namespace kalmoro::services::wire
