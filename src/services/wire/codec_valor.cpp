/*
 * Decodes and encodes wire values against a Tipo description. Decoding uses a Decodificador made
 * for each top-level call; it reads each kind with the Leitor primitives. It also keeps a nesting
 * depth and a running total of array elements, so oversized counts fail before anything is
 * allocated. Encoding walks the same kinds with Escritor, accepts some nearby Valor alternatives,
 * and sends nil either as the type's default or as a nil marker. On both sides struct fields sit
 * in declaration slots, while the bytes follow declaration order or the type's ordemFio, as
 * OpcoesCodec chooses. The UTF-8/UTF-16 helpers at the end serve WideString values.
 */
#include "services/wire/codec_valor.h"

#include <stdexcept>

#include "data/cp1252.h"

namespace kalmoro::services::wire {
namespace {

// Bounds the nesting of structs, arrays and Variant arrays; each entry increments the depth and
// each successful exit decrements it.
constexpr int kProfundidadeMaxima = 64;
// Array elements one value may hold in all. A value in memory is some 50
// bytes while a nil element is one byte on the wire, so without this cap a
// value of nils would cost fifty times its size; real arrays are small.
constexpr std::size_t kElementosMaximos = 1u << 20;

// Holds the reader, the options and counters that live for one top-level decode call. The element
// total is never decremented, so it caps the whole call, not a single array.
struct Decodificador {
  Leitor& r;
  const OpcoesCodec& opcoes;
  int profundidade = 0;
  std::size_t elementos = 0;

  bool Valor_(const Tipo& t, Valor& v);
  bool Campos(const Tipo& t, Estrutura& e);
  bool VarianteCorpo(std::uint32_t codigo, Escritor* copia);
};

bool LeFixo(Leitor& r, Bytes16& b) {
  std::string_view s;
  if (!r.Bytes(16, s)) return false;
  for (std::size_t i = 0; i < 16; ++i) b[i] = static_cast<std::uint8_t>(s[i]);
  return true;
}

bool Decodificador::Campos(const Tipo& t, Estrutura& e) {
  e.tipo = &t;
  // All slots are created up front so the wire order can fill them out of sequence.
  e.campos.assign(t.campos.size(), Valor{});
  for (std::size_t k = 0; k < t.campos.size(); ++k) {
    // Example: with ordemFio {2,0,1}, the first value on the wire fills field 2, the second fills
    // field 0 and the third fills field 1.
    std::size_t i = opcoes.ordemDeclaracao ? k : t.ordemFio[k];
    if (!Valor_(*t.campos[i].tipo, e.campos[i])) return false;
  }
  return true;
}

// Skips one Variant payload of `codigo`, checking bounds. The payload is not
// interpreted further: the server keeps it as bytes.
bool Decodificador::VarianteCorpo(std::uint32_t codigo, Escritor*) {
  std::string_view s;
  std::uint32_t n;
  // This code's body is a u32 length followed by that many bytes.
  if (codigo == 0x2011) {
    if (!r.U32(n)) return false;
    return r.Bytes(n, s);
  }
  // Codes with this bit carry two int32 bounds, then one code and its body per element; bounds 0
  // and 2 give 3 elements.
  if (codigo & 0x2000) {
    std::int32_t baixo, alto;
    if (!r.I32(baixo) || !r.I32(alto)) return false;
    std::int64_t total = std::int64_t(alto) - baixo + 1;
    // Each element needs at least its 4-byte code, so a count above Restante/4 cannot fit and is
    // refused before the loop.
    if (total < 0 || total > std::int64_t(r.Restante() / 4)) return r.Falha("limites de Variant inválidos");
    if (++profundidade > kProfundidadeMaxima) return r.Falha("Variant aninhado demais");
    for (std::int64_t i = 0; i < total; ++i) {
      std::uint32_t c;
      if (!r.U32(c) || !VarianteCorpo(c, nullptr)) return false;
    }
    --profundidade;
    return true;
  }
  switch (codigo) {
    // Every other code has either a fixed body size listed here or a str8 body; these three carry
    // no body at all.
    case 0x0000: case 0x0001: case 0x000A: return true;
    case 0x0010: case 0x0011: return r.Bytes(1, s);
    case 0x0002: case 0x0012: return r.Bytes(2, s);
    case 0x0003: case 0x0004: case 0x000B: case 0x0013: return r.Bytes(4, s);
    case 0x0005: case 0x0006: case 0x0007: case 0x0014: return r.Bytes(8, s);
    case 0x000E: case 0x0072: return r.Bytes(16, s);
    case 0x0008: case 0x0100: case 0x0102: return r.Str8(s);
    default: return r.Falha("código de Variant desconhecido " + std::to_string(codigo));
  }
}

bool Decodificador::Valor_(const Tipo& t, Valor& v) {
  switch (t.genero) {
    case Genero::Integer: {
      std::int32_t x;
      if (!r.I32(x)) return false;
      v = x;
      return true;
    }
    case Genero::Int64: {
      std::int64_t x;
      if (!r.I64(x)) return false;
      v = x;
      return true;
    }
    case Genero::Double: {
      double x;
      if (!r.F64(x)) return false;
      v = x;
      return true;
    }
    case Genero::Currency: {
      std::int64_t x;
      if (!r.I64(x)) return false;
      v = Moeda{x};
      return true;
    }
    case Genero::Decimal: {
      Decimal d;
      if (!LeFixo(r, d.bytes)) return false;
      v = d;
      return true;
    }
    case Genero::Guid: {
      Guid g;
      if (!LeFixo(r, g.bytes)) return false;
      v = g;
      return true;
    }
    case Genero::Boolean: {
      std::int32_t x;
      if (!r.I32(x)) return false;
      // Any nonzero int32 reads as true.
      v = (x != 0);
      return true;
    }
    case Genero::DateTime: {
      double x;
      if (!r.F64(x)) return false;
      v = DataHora{x};
      return true;
    }
    case Genero::String: {
      std::string_view s;
      if (!r.Str8(s)) return false;
      // String bytes are windows-1252 on the wire and become UTF-8 in memory.
      v = Texto{data::Cp1252ParaUtf8(s), false};
      return true;
    }
    case Genero::Utf8String: {
      std::string_view s;
      if (!r.Str8(s)) return false;
      v = Texto{std::string(s), false};
      return true;
    }
    case Genero::WideString: {
      std::uint32_t n;
      if (!r.U32(n)) return false;
      // Compared against half the remaining bytes, so n*2 cannot overflow and the allocation below
      // stays bounded by the message size.
      if (n > r.Restante() / 2) return r.Falha("WideString de " + std::to_string(n) + " unidades além do fim");
      std::string_view s;
      r.Bytes(std::size_t(n) * 2, s);
      std::u16string w(n, u'\0');
      for (std::size_t i = 0; i < n; ++i) {
        w[i] = static_cast<char16_t>(static_cast<unsigned char>(s[2 * i]) |
                                     (static_cast<unsigned char>(s[2 * i + 1]) << 8));
      }
      v = TextoLargo{std::move(w)};
      return true;
    }
    case Genero::Binary: {
      std::uint8_t flag;
      if (!r.U8(flag)) return false;
      // Flag byte: 0 means nil and 1 means present; any other value is rejected.
      if (flag == 0) {
        v = Nulo{};
        return true;
      }
      if (flag != 1) return r.Falha("marca de Binary inválida");
      std::uint32_t n;
      std::string_view s;
      if (!r.U32(n)) return false;
      if (n > r.Restante()) return r.Falha("Binary de " + std::to_string(n) + " bytes além do fim");
      r.Bytes(n, s);
      v = Binario{std::string(s)};
      return true;
    }
    case Genero::Variant: {
      std::uint32_t codigo;
      if (!r.U32(codigo)) return false;
      std::size_t inicio = r.Restante();
      // A copy of the reader taken before the body lets the exact skipped bytes be sliced
      // afterwards. For example, a body that used 8 bytes gives inicio - Restante = 8 and an
      // 8-byte payload.
      Leitor copia = r;
      if (!VarianteCorpo(codigo, nullptr)) return false;
      std::string_view payload;
      copia.Bytes(inicio - r.Restante(), payload);
      v = Variante{codigo, std::string(payload)};
      return true;
    }
    case Genero::Enumeracao: {
      std::int32_t x;
      if (!r.I32(x)) return false;
      // The ordinal must index t.valores, so 3 fails for a type with three values.
      if (x < 0 || std::size_t(x) >= t.valores.size()) {
        return r.Falha("ordinal " + std::to_string(x) + " fora da enumeração " + t.nome);
      }
      v = Enumerado{x};
      return true;
    }
    case Genero::Estrutura: {
      std::uint8_t flag;
      if (!r.U8(flag)) return false;
      if (flag == 0) {
        // Some writers follow a nil struct with its type name: skip it when
        // it is exactly there.
        Leitor adiante = r;
        std::string_view nome;
        // Looks ahead on a copy: the reader advances only when a str8 exactly equal to the type's
        // name follows; otherwise those bytes are left for the next value.
        if (adiante.Str8(nome) && nome == t.nome) r = adiante;
        v = Nulo{};
        return true;
      }
      if (flag != 1) return r.Falha("marca de struct inválida");
      std::string_view nome;
      if (!r.Str8(nome)) return false;
      // Compared with MesmoNome, while the nil lookahead above uses plain equality.
      if (!MesmoNome(nome, t.nome)) {
        return r.Falha("struct " + t.nome + " esperada, veio " + data::Cp1252ParaUtf8(nome));
      }
      if (++profundidade > kProfundidadeMaxima) return r.Falha("valores aninhados demais");
      Estrutura e;
      if (!Campos(t, e)) return false;
      --profundidade;
      v = std::move(e);
      return true;
    }
    case Genero::Arranjo: {
      std::uint8_t flag;
      if (!r.U8(flag)) return false;
      if (flag == 0) {
        v = Nulo{};
        return true;
      }
      if (flag != 1) return r.Falha("marca de array inválida");
      std::uint32_t n;
      if (!r.U32(n)) return false;
      // A count that could not fit even at the element's smallest encoded size is refused before
      // the resize.
      if (n > r.Restante() / TamanhoMinimo(*t.elemento)) {
        return r.Falha("array de " + std::to_string(n) + " elementos além do fim");
      }
      elementos += n;
      // The element total builds up over the whole decode call.
      if (elementos > kElementosMaximos) return r.Falha("elementos de array demais na mensagem");
      if (++profundidade > kProfundidadeMaxima) return r.Falha("valores aninhados demais");
      Lista l;
      l.itens.resize(n);
      for (auto& item : l.itens) {
        if (!Valor_(*t.elemento, item)) return false;
      }
      --profundidade;
      v = std::move(l);
      return true;
    }
  }
  // Reached only for a genero value that no case handles.
  return r.Falha("tipo desconhecido");
}

[[noreturn]] void NaoCabe(const Tipo& t) {
  throw std::invalid_argument("valor incompatível com o tipo " + t.nome);
}

// Returns the stored alternative, or throws invalid_argument naming the type.
template <class T>
const T& Como(const Tipo& t, const Valor& v) {
  if (const T* p = std::get_if<T>(&v.v)) return *p;
  NaoCabe(t);
}

void CodificaFixo(Escritor& w, const Bytes16& b) {
  w.Bytes(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

void Codifica(Escritor& w, const Tipo& t, const Valor& v, const OpcoesCodec& opcoes) {
  // An unset value travels as the type's default.
  if (v.Nil()) {
    // Binary, struct and array have a nil marker (byte 0); every other kind writes ValorPadrao(t),
    // encoded by the same rules.
    switch (t.genero) {
      case Genero::Binary:
      case Genero::Estrutura:
      case Genero::Arranjo: w.U8(0); return;
      default: Codifica(w, t, ValorPadrao(t), opcoes); return;
    }
  }
  switch (t.genero) {
    case Genero::Integer:
      // An Integer field also takes an Enumerado, written as its ordinal.
      if (auto* e = std::get_if<Enumerado>(&v.v)) return w.I32(e->ordinal);
      return w.I32(Como<std::int32_t>(t, v));
    case Genero::Int64:
      if (auto* i = std::get_if<std::int32_t>(&v.v)) return w.I64(*i);
      return w.I64(Como<std::int64_t>(t, v));
    case Genero::Double:
      // An int32 widens for Double, as DeValor does on reading.
      if (auto* i = std::get_if<std::int32_t>(&v.v)) return w.F64(*i);
      return w.F64(Como<double>(t, v));
    case Genero::Currency: return w.I64(Como<Moeda>(t, v).decimilesimos);
    case Genero::Decimal: return CodificaFixo(w, Como<Decimal>(t, v).bytes);
    case Genero::Guid: return CodificaFixo(w, Como<Guid>(t, v).bytes);
    case Genero::Boolean: return w.I32(Como<bool>(t, v) ? 1 : 0);
    case Genero::DateTime:
      // DateTime also accepts a plain double as the day count.
      if (auto* d = std::get_if<double>(&v.v)) return w.F64(*d);
      return w.F64(Como<DataHora>(t, v).dias);
    case Genero::String: {
      const Texto& s = Como<Texto>(t, v);
      // Raw (bruto) text is sent byte for byte; other text is converted from UTF-8 to
      // windows-1252.
      return w.Str8(s.bruto ? s.valor : data::Utf8ParaCp1252(s.valor));
    }
    case Genero::Utf8String: return w.Str8(Como<Texto>(t, v).valor);
    case Genero::WideString: {
      std::u16string convertido;
      const std::u16string* s;
      if (auto* largo = std::get_if<TextoLargo>(&v.v)) {
        s = &largo->valor;
      } else {
        // The local keeps the converted copy alive while s points to it.
        convertido = Utf8ParaUtf16(Como<Texto>(t, v).valor);
        s = &convertido;
      }
      w.U32(static_cast<std::uint32_t>(s->size()));
      for (char16_t c : *s) w.U16(static_cast<std::uint16_t>(c));
      return;
    }
    case Genero::Binary: {
      const std::string* bytes;
      if (auto* b = std::get_if<Binario>(&v.v)) {
        bytes = &b->bytes;
      } else {
        // A Texto's bytes can stand in for a Binary.
        bytes = &Como<Texto>(t, v).valor;
      }
      w.U8(1);
      return w.Str8(*bytes);
    }
    case Genero::Variant: {
      const Variante& x = Como<Variante>(t, v);
      w.U32(x.codigo);
      // The payload is written exactly as the decoder kept it, code first, with no further checks.
      return w.Bytes(x.payload);
    }
    case Genero::Enumeracao: {
      std::int32_t ordinal;
      if (auto* i = std::get_if<std::int32_t>(&v.v)) {
        ordinal = *i;
      } else {
        ordinal = Como<Enumerado>(t, v).ordinal;
      }
      // An out-of-range ordinal throws, like any other mismatch.
      if (ordinal < 0 || std::size_t(ordinal) >= t.valores.size()) NaoCabe(t);
      return w.I32(ordinal);
    }
    case Genero::Estrutura: {
      const Estrutura& e = Como<Estrutura>(t, v);
      w.U8(1);
      w.Str8(t.nome);
      return CodificaCampos(w, t, e, opcoes);
    }
    case Genero::Arranjo: {
      const Lista& l = Como<Lista>(t, v);
      w.U8(1);
      w.U32(static_cast<std::uint32_t>(l.itens.size()));
      for (const auto& item : l.itens) Codifica(w, *t.elemento, item, opcoes);
      return;
    }
  }
}

}  // namespace

bool DecodificaValor(Leitor& r, const Tipo& t, Valor& v, const OpcoesCodec& opcoes) {
  // A fresh decoder per call resets the depth and the element total.
  Decodificador d{r, opcoes};
  return d.Valor_(t, v);
}

bool DecodificaCampos(Leitor& r, const Tipo& t, Estrutura& e, const OpcoesCodec& opcoes) {
  Decodificador d{r, opcoes};
  return d.Campos(t, e);
}

void CodificaValor(Escritor& w, const Tipo& t, const Valor& v, const OpcoesCodec& opcoes) {
  Codifica(w, t, v, opcoes);
}

void CodificaCampos(Escritor& w, const Tipo& t, const Estrutura& e, const OpcoesCodec& opcoes) {
  for (std::size_t k = 0; k < t.campos.size(); ++k) {
    std::size_t i = opcoes.ordemDeclaracao ? k : t.ordemFio[k];
    // This shared nil stands in when the Estrutura has fewer slots than the type has fields, so
    // those fields are encoded as defaults.
    static const Valor kAusente;
    Codifica(w, *t.campos[i].tipo, i < e.campos.size() ? e.campos[i] : kAusente, opcoes);
  }
}

std::u16string Utf8ParaUtf16(std::string_view utf8) {
  std::u16string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = data::ProximoCodigoUtf8(utf8, pos);
    // The failure marker; the fallback reads the byte at pos - 1 as windows-1252.
    if (cp == static_cast<char32_t>(0xFFFFFFFF)) {
      // Not UTF-8: take the byte as windows-1252, as the rest of the server does.
      cp = data::CodigoCp1252(static_cast<unsigned char>(utf8[pos - 1]));
    }
    // Code points above U+FFFF become a surrogate pair: U+1F600 gives 0xD83D 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ParaUtf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // A high surrogate followed by a low one is joined: 0xD83D 0xDE00 gives U+1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    data::AcrescentaUtf8(out, cp);
  }
  return out;
}

}  // namespace kalmoro::services::wire
