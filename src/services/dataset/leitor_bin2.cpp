/*
 * Decodes a Bin2 stream into a StreamBin2. LeStreamBin2 checks the signature and reads the index
 * offset at byte 8. It then reads the index entries (kind, name, offset) and works out where each
 * body ends from the sorted offsets. Each body is decoded by LeDataset or LeDelta through a reader
 * confined to that body's bytes. Every count is checked against the bytes left before anything is
 * resized, and the first fault found by any reader is copied into the caller's error with its
 * absolute offset.
 */
#include "services/dataset/leitor_bin2.h"

#include <algorithm>

#include "data/cp1252.h"
#include "services/dataset/valor_bin2.h"

namespace kalmoro::services::dataset {
namespace {

// One index entry: element kind (0 dataset, 1 delta), its name, where its body starts, and where
// it ends, which is filled in only after all entries are read.
struct Entrada {
  std::int32_t tipo;
  std::string nome;
  std::size_t offset;
  std::size_t fim = 0;
};

// A count that must fit in what is left, at `minimo` bytes per item.
bool LeContagem(wire::Leitor& r, std::size_t minimo, std::int32_t& n, const char* oque) {
  if (!r.I32(n)) return false;
  if (n < 0) return r.Falha(std::string("contagem negativa de ") + oque);
  if (static_cast<std::size_t>(n) * std::max<std::size_t>(minimo, 1) > r.Restante()) {
    return r.Falha(std::string("contagem de ") + oque + " além do fim do stream");
  }
  return true;
}

bool LeTipo(wire::Leitor& r, TipoDado& tipo) {
  std::uint8_t codigo;
  if (!r.U8(codigo)) return false;
  // Code 0 (Unknown) and any code above kUltimoTipo are refused, so the cast below always yields a
  // named enumerator that LeValor can handle.
  if (codigo == 0 || codigo > kUltimoTipo) {
    return r.Falha("código de tipo de dado desconhecido: " + std::to_string(codigo));
  }
  tipo = static_cast<TipoDado>(codigo);
  return true;
}

// Reads an item count and a per-item property count, then itens × porItem properties. Each
// property is a Str8 name followed by an I32 value length.
bool LePropriedades(wire::Leitor& r, std::vector<Propriedades>& lista, const char* oque) {
  std::int32_t itens, porItem;
  if (!LeContagem(r, 0, itens, oque) || !LeContagem(r, 0, porItem, "propriedades")) return false;
  // Each property takes at least 8 bytes, so 2 fields of 5 properties need 80 bytes left before
  // the list is sized.
  if (static_cast<std::size_t>(itens) * static_cast<std::size_t>(porItem) * 8 > r.Restante()) {
    return r.Falha(std::string("propriedades de ") + oque + " além do fim do stream");
  }
  lista.resize(itens);
  for (auto& props : lista) {
    props.resize(porItem);
    for (auto& p : props) {
      std::string_view nome;
      std::int32_t n;
      if (!r.Str8(nome) || !r.I32(n)) return false;
      p.nome = std::string(nome);
      // A length of -1 marks a null value, and valor keeps the nullopt it got from resize. Any
      // other negative length is an error.
      if (n == -1) continue;
      std::string_view valor;
      if (n < 0 || !r.Bytes(static_cast<std::size_t>(n), valor)) {
        return r.Falha("valor de propriedade com tamanho inválido");
      }
      p.valor = std::string(valor);
    }
  }
  return true;
}

// Reads one null bitmap of BytesMapa(n) bytes, then a value for each field whose bit does not mark
// it absent. Bit j is bit j%8 of byte j/8, least significant first; with 10 fields the map is 2
// bytes and field 9 is bit 1 of byte 1. With mapaNulos true a set bit means null; with false a set
// bit means present. Skipped fields stay null.
bool LeMetade(wire::Leitor& r, const std::vector<CampoDelta>& campos, bool mapaNulos, Linha& valores) {
  std::string_view mapa;
  if (!r.Bytes(BytesMapa(campos.size()), mapa)) return false;
  valores.assign(campos.size(), Valor{});
  for (std::size_t j = 0; j < campos.size(); ++j) {
    const bool marcado = (static_cast<unsigned char>(mapa[j / 8]) >> (j % 8)) & 1;
    if (marcado == mapaNulos) continue;
    if (!LeValor(r, campos[j].tipo, valores[j])) return false;
  }
  return true;
}

// Reads the optional schema, then the field list (name in windows-1252, type code, size), then the
// rows. Type codes are copied into CampoDelta entries so rows can share LeMetade with deltas.
bool LeDataset(wire::Leitor& r, Dataset& d) {
  std::uint8_t comEsquema;
  std::int32_t fimEsquema;
  if (!r.U8(comEsquema) || !r.I32(fimEsquema)) return false;
  if (comEsquema != 0) {
    Esquema e;
    if (!LePropriedades(r, e.campos, "campos") || !LePropriedades(r, e.parametros, "parâmetros")) {
      return false;
    }
    d.esquema = std::move(e);
  }
  std::int32_t linhas, campos;
  // Each field takes at least 9 bytes, which bounds the field count before resizing.
  if (!r.I32(linhas) || !LeContagem(r, 9, campos, "campos")) return false;
  if (linhas < 0) return r.Falha("contagem negativa de linhas");
  d.campos.resize(campos);
  std::vector<CampoDelta> tipos(campos);
  for (std::int32_t j = 0; j < campos; ++j) {
    std::string_view nome;
    if (!r.Str8(nome) || !LeTipo(r, d.campos[j].tipo) || !r.I32(d.campos[j].tamanho)) return false;
    d.campos[j].nome = data::Cp1252ParaUtf8(nome);
    tipos[j].tipo = d.campos[j].tipo;
  }
  // When a schema is present it must list exactly one entry per data field.
  if (d.esquema && d.esquema->campos.size() != d.campos.size()) {
    return r.Falha("o esquema e os dados descrevem números diferentes de campos");
  }
  // Every row takes at least its bitmap; rows without fields make no sense.
  if (linhas > 0 && campos == 0) return r.Falha("linhas num dataset sem campos");
  // Each row takes at least its bitmap, so rows × bitmap bytes must fit in what is left.
  if (static_cast<std::size_t>(linhas) * BytesMapa(campos) > r.Restante()) {
    return r.Falha("contagem de linhas além do fim do stream");
  }
  d.linhas.resize(linhas);
  for (auto& linha : d.linhas) {
    if (!LeMetade(r, tipos, true, linha)) return false;
  }
  return true;
}

// A zero change count ends the body at once, leaving fields, keys and the flag empty, as Delta
// documents. Otherwise it reads fields (name and type), key names, the flag and a second change
// count that must equal the first, then the changes.
bool LeDelta(wire::Leitor& r, Delta& d) {
  std::int32_t n;
  if (!LeContagem(r, 1, n, "mudanças")) return false;
  if (n == 0) return true;
  std::int32_t campos;
  if (!LeContagem(r, 5, campos, "campos")) return false;
  d.campos.resize(campos);
  for (auto& c : d.campos) {
    std::string_view nome;
    if (!r.Str8(nome) || !LeTipo(r, c.tipo)) return false;
    c.nome = std::string(nome);
  }
  std::int32_t chaves;
  if (!LeContagem(r, 4, chaves, "chaves")) return false;
  d.chaves.resize(chaves);
  for (auto& k : d.chaves) {
    std::string_view nome;
    if (!r.Str8(nome)) return false;
    k = std::string(nome);
  }
  std::uint8_t reduzido;
  std::int32_t denovo;
  if (!r.U8(reduzido) || !r.I32(denovo)) return false;
  if (denovo != n) return r.Falha("as duas contagens de mudanças diferem");
  d.reduzido = reduzido != 0;
  // Each change takes at least 16 bytes of header.
  if (static_cast<std::size_t>(n) * 16 > r.Restante()) {
    return r.Falha("contagem de mudanças além do fim do stream");
  }
  d.mudancas.resize(n);
  for (auto& m : d.mudancas) {
    std::int32_t tipo, situacao;
    std::string_view mensagem;
    if (!r.I32(tipo) || !r.I32(m.recId) || !r.I32(situacao) || !r.Str8(mensagem)) return false;
    // Kind and situation must be 0 to 2, the values of TipoMudanca and SituacaoMudanca, before
    // they are cast.
    if (tipo < 0 || tipo > 2) return r.Falha("tipo de mudança desconhecido: " + std::to_string(tipo));
    if (situacao < 0 || situacao > 2) {
      return r.Falha("situação de mudança desconhecida: " + std::to_string(situacao));
    }
    m.tipo = static_cast<TipoMudanca>(tipo);
    m.situacao = static_cast<SituacaoMudanca>(situacao);
    m.mensagem = std::string(mensagem);
    // In delta halves a set bit means the value is present, the reverse of dataset rows.
    if (!LeMetade(r, d.campos, false, m.antigos) || !LeMetade(r, d.campos, false, m.novos)) {
      return false;
    }
  }
  return true;
}

// Records the fault for the caller and returns false so callers can write return Falha(...).
bool Falha(wire::ErroDecodificacao& erro, std::string oque, std::size_t onde) {
  erro = {std::move(oque), onde};
  return false;
}

}  // namespace

// 12 bytes is the minimum: the 8-byte signature plus the 4-byte index offset.
bool LeStreamBin2(std::string_view bytes, StreamBin2& stream, wire::ErroDecodificacao& erro) {
  stream.elementos.clear();
  if (bytes.size() < 12 || bytes.substr(0, 8) != kAssinaturaBin2) {
    return Falha(erro, "não é um stream Bin2 (assinatura DABIN200 ausente)", 0);
  }
  // The size check guarantees four bytes here, and the base offset of 8 keeps reported positions
  // absolute.
  wire::Leitor cabecalho(bytes.substr(8, 4), 8);
  std::uint32_t inicioIndice = 0;
  cabecalho.U32(inicioIndice);
  // The index must start after the header and inside the stream. An index at exactly the end
  // leaves no bytes, and the count read below then fails.
  if (inicioIndice < 12 || inicioIndice > bytes.size()) {
    return Falha(erro, "offset do índice fora do stream", 8);
  }

  wire::Leitor indice(bytes.substr(inicioIndice), inicioIndice);
  std::vector<Entrada> entradas;
  std::int32_t n;
  // Each entry takes at least 12 bytes, which bounds the entry count.
  if (!LeContagem(indice, 12, n, "elementos")) return Falha(erro, indice.Erro().oque, indice.Erro().onde);
  entradas.resize(n);
  for (auto& e : entradas) {
    std::string_view nome;
    std::int32_t offset;
    // A failure stops the loop with the fault held in the index reader; it is reported after the
    // loop.
    if (!indice.I32(e.tipo) || !indice.Str8(nome) || !indice.I32(offset)) break;
    if (e.tipo != 0 && e.tipo != 1) {
      indice.Falha("tipo de elemento desconhecido: " + std::to_string(e.tipo));
      break;
    }
    // A body must start after the header and no later than the index.
    if (offset < 12 || static_cast<std::uint32_t>(offset) > inicioIndice) {
      indice.Falha("offset de elemento fora do stream");
      break;
    }
    e.nome = std::string(nome);
    e.offset = static_cast<std::size_t>(offset);
  }
  // The index must reach exactly to the end of the stream.
  if (indice.Ok() && indice.Restante() != 0) indice.Falha("bytes depois do índice");
  if (!indice.Ok()) return Falha(erro, indice.Erro().oque, indice.Erro().onde);

  // A body ends where the next one in the stream begins, or at the index.
  std::vector<std::size_t> inicios;
  for (const auto& e : entradas) inicios.push_back(e.offset);
  std::sort(inicios.begin(), inicios.end());
  for (auto& e : entradas) {
    // upper_bound skips offsets equal to this one. With bodies at 12 and 40 and the index at 100,
    // they span 12–40 and 40–100. Two entries with the same offset get the same span.
    const auto proximo = std::upper_bound(inicios.begin(), inicios.end(), e.offset);
    e.fim = proximo == inicios.end() ? inicioIndice : *proximo;
  }

  stream.elementos.reserve(entradas.size());
  for (const auto& e : entradas) {
    // Each body gets its own reader limited to its span, with its start as base offset, so a body
    // cannot read into its neighbour.
    wire::Leitor r(bytes.substr(e.offset, e.fim - e.offset), e.offset);
    bool ok;
    if (e.tipo == 0) {
      Dataset d;
      d.nome = e.nome;
      ok = LeDataset(r, d);
      if (ok) stream.elementos.emplace_back(std::move(d));
    } else {
      Delta d;
      d.nome = e.nome;
      ok = LeDelta(r, d);
      if (ok) stream.elementos.emplace_back(std::move(d));
    }
    // A body that decodes cleanly must also use up its whole span.
    if (ok && r.Restante() != 0) r.Falha("o elemento '" + e.nome + "' não termina onde o próximo começa");
    if (!r.Ok()) {
      // On any fault the caller gets no partial stream.
      stream.elementos.clear();
      return Falha(erro, r.Erro().oque, r.Erro().onde);
    }
  }
  return true;
}

}  // namespace kalmoro::services::dataset
