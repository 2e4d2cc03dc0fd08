/*
 * Converts between the typed C++ values of ServLib and the generic wire Valor, in both directions,
 * by choosing a branch at compile time from the C++ type. ParaValor builds a Valor recursively:
 * structs become Estrutura values whose field slots follow Visita order, and vectors become Lista
 * values. DeValor walks the same shapes back and also accepts a few neighbouring wire alternatives
 * for strings, enumerations and doubles. Both directions depend on the field lists in tipos.h,
 * because the Visita order must match the declaration-indexed slots the codec fills.
 */
#pragma once
// Conversion between the plain C++ types of ServLib (tipos.h) and the generic
// wire values, so that operations work with typed arguments. Structs are
// looked up in ServLib() by name. `DeValor` throws std::invalid_argument when
// the value does not fit the C++ type; a nil value gives the type's default.
#include <stdexcept>
#include <typeinfo>
#include <string>
#include <type_traits>
#include <vector>

#include "services/catalogo.h"
#include "services/servlib/tipos.h"
#include "services/wire/codec_valor.h"
#include "services/wire/valor.h"

namespace kalmoro::services::servlib {

// True only for std::vector specializations, so the converters can tell list types from other
// class types.
template <class T>
struct EhVetor : std::false_type {};
template <class E>
struct EhVetor<std::vector<E>> : std::true_type {};

// Any type with a kNome member counts as a ServLib struct; the macro-made structs all have one,
// and it is also the name their wire type is looked up by.
template <class T>
concept EstruturaServLib = requires { T::kNome; };

template <class T>
wire::Valor ParaValor(const T& x) {
  if constexpr (std::is_same_v<T, wire::Valor>) {
    return x;
  } else if constexpr (std::is_same_v<T, std::string>) {
    // The text is marked as not raw (bruto false), so a String-typed field is converted to
    // windows-1252 when it is encoded.
    return wire::Texto{x, false};
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    return wire::TextoLargo{x};
  } else if constexpr (std::is_enum_v<T>) {
    return wire::Enumerado{static_cast<std::int32_t>(x)};
  } else if constexpr (EstruturaServLib<T>) {
    wire::Estrutura e;
    // The wire type is found by the struct's own name, so the catalog entry and the C++ struct
    // must share that name.
    e.tipo = &ServLib().TipoObrigatorio(T::kNome);
    // Fields are appended in Visita order, which is declaration order, so slot i of the Estrutura
    // holds the i-th declared field.
    x.Visita([&](const char*, const char*, const auto& campo) { e.campos.push_back(ParaValor(campo)); });
    return e;
  } else if constexpr (EhVetor<T>::value) {
    wire::Lista l;
    l.itens.reserve(x.size());
    for (const auto& item : x) l.itens.push_back(ParaValor(item));
    return l;
  } else {
    // The remaining types, such as integers, bool, DateTime and Binary, go straight to a Valor
    // constructor.
    return wire::Valor(x);
  }
}

[[noreturn]] inline void ValorNaoCabe(const char* tipo) {
  throw std::invalid_argument(std::string("valor não corresponde ao tipo ") + tipo);
}

template <class T>
void DeValor(const wire::Valor& v, T& x) {
  if constexpr (std::is_same_v<T, wire::Valor>) {
    x = v;
  } else {
    if (v.Nil()) {
      // Example: nil for an Integer gives 0, for a struct a default struct, and for a vector an
      // empty vector.
      x = T{};
      return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
      if (auto* t = std::get_if<wire::Texto>(&v.v)) {
        x = t->valor;
      } else if (auto* w = std::get_if<wire::TextoLargo>(&v.v)) {
        x = wire::Utf16ParaUtf8(w->valor);
      } else {
        ValorNaoCabe("String");
      }
    } else if constexpr (std::is_same_v<T, std::u16string>) {
      if (auto* w = std::get_if<wire::TextoLargo>(&v.v)) {
        x = w->valor;
      } else if (auto* t = std::get_if<wire::Texto>(&v.v)) {
        x = wire::Utf8ParaUtf16(t->valor);
      } else {
        ValorNaoCabe("Widestring");
      }
    } else if constexpr (std::is_enum_v<T>) {
      if (auto* e = std::get_if<wire::Enumerado>(&v.v)) {
        // The ordinal is cast with no range check here; the decoder has already checked it against
        // the enumeration's values.
        x = static_cast<T>(e->ordinal);
      } else if (auto* i = std::get_if<std::int32_t>(&v.v)) {
        x = static_cast<T>(*i);
      } else {
        ValorNaoCabe("enumeração");
      }
    } else if constexpr (EstruturaServLib<T>) {
      auto* e = std::get_if<wire::Estrutura>(&v.v);
      if (e == nullptr) ValorNaoCabe(T::kNome);
      std::size_t i = 0;
      // Fields are matched by position. With 3 wire fields and 5 declared, fields 4 and 5 keep
      // their prior values, and any extra wire fields are ignored.
      x.Visita([&](const char*, const char*, auto& campo) {
        if (i < e->campos.size()) DeValor(e->campos[i], campo);
        ++i;
      });
    } else if constexpr (EhVetor<T>::value) {
      auto* l = std::get_if<wire::Lista>(&v.v);
      if (l == nullptr) ValorNaoCabe("array");
      // Clearing before the resize makes every element start from its default, so no old contents
      // survive before DeValor fills it.
      x.clear();
      x.resize(l->itens.size());
      for (std::size_t i = 0; i < x.size(); ++i) DeValor(l->itens[i], x[i]);
    } else if constexpr (std::is_same_v<T, double>) {
      if (auto* d = std::get_if<double>(&v.v)) {
        x = *d;
      } else if (auto* i = std::get_if<std::int32_t>(&v.v)) {
        // An int32 widens to double, so an Integer wire value can fill a Double.
        x = *i;
      } else {
        ValorNaoCabe("Double");
      }
    } else {
      auto* p = std::get_if<T>(&v.v);
      if (p == nullptr) ValorNaoCabe(typeid(T).name());
      x = *p;
    }
  }
}

template <class T>
T DeValor(const wire::Valor& v) {
  // Value-initialized, so fields the wire value lacks end up at their defaults.
  T x{};
  DeValor(v, x);
  return x;
}

}  // namespace kalmoro::services::servlib
