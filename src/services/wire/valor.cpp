/*
 * Implements equality, field lookup by name and default values for the value model.
 */
#include "services/wire/valor.h"

namespace kalmoro::services::wire {

// Types are compared by pointer, so two structs are equal only when they refer to the same
// catalogue entry.
bool Estrutura::operator==(const Estrutura& o) const { return tipo == o.tipo && campos == o.campos; }
bool Lista::operator==(const Lista& o) const { return itens == o.itens; }

const Valor* Estrutura::Campo(std::string_view nome) const {
  if (tipo == nullptr) return nullptr;
  // The loop is bounded by both sizes, so a struct holding fewer values than its type has fields
  // yields nullptr for the missing ones. The first case-insensitive match wins.
  for (std::size_t i = 0; i < tipo->campos.size() && i < campos.size(); ++i) {
    if (MesmoNome(tipo->campos[i].nome, nome)) return &campos[i];
  }
  return nullptr;
}

Valor* Estrutura::Campo(std::string_view nome) {
  return const_cast<Valor*>(static_cast<const Estrutura*>(this)->Campo(nome));
}

Valor ValorPadrao(const Tipo& t) {
  switch (t.genero) {
    case Genero::Integer: return std::int32_t{0};
    case Genero::Int64: return std::int64_t{0};
    case Genero::Double: return 0.0;
    case Genero::Currency: return Moeda{};
    case Genero::Decimal: return Decimal{};
    case Genero::Boolean: return false;
    case Genero::DateTime: return DataHora{};
    case Genero::String:
    case Genero::Utf8String: return Texto{};
    case Genero::WideString: return TextoLargo{};
    case Genero::Guid: return Guid{};
    case Genero::Variant: return Variante{};
    case Genero::Enumeracao: return Enumerado{};
    // Types whose encoding starts with a nil flag default to Nulo.
    case Genero::Binary:
    case Genero::Estrutura:
    case Genero::Arranjo: return Nulo{};
  }
  return Nulo{};
}

}  // namespace kalmoro::services::wire
