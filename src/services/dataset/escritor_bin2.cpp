/*
 * Serializes datasets and deltas into one buffer, then appends an index that names each element
 * and gives its start offset. The constructor writes the signature and a four-byte placeholder,
 * which Conclui patches with the index offset. IniciaDataset likewise leaves placeholders for the
 * schema end and the row count, filled in later by overwriting bytes in place. emDataset_ and
 * concluido_ enforce the call order: a dataset must be closed before another element or Conclui,
 * and nothing may follow Conclui.
 */
#include "services/dataset/escritor_bin2.h"

#include <limits>
#include <stdexcept>

#include "data/cp1252.h"
#include "services/dataset/valor_bin2.h"

namespace kalmoro::services::dataset {
namespace {

constexpr std::int32_t kElementoDataset = 0;
constexpr std::int32_t kElementoDelta = 1;

// Every count and length in the format is a signed 32-bit value; larger sizes throw instead of
// wrapping.
std::int32_t Contagem(std::size_t n) {
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::invalid_argument("stream de dataset: contagem acima do limite");
  }
  return static_cast<std::int32_t>(n);
}

// Sets bit j%8 of byte j/8 for each value whose nullness differs from marcaPresentes, so rows mark
// their null values and deltas mark their present ones. For a row whose tenth value is null, byte
// 1 gets bit 1.
void EscreveMapa(wire::Escritor& w, const Linha& valores, bool marcaPresentes) {
  std::string mapa(BytesMapa(valores.size()), '\0');
  for (std::size_t j = 0; j < valores.size(); ++j) {
    if (valores[j].Nulo() != marcaPresentes) mapa[j / 8] |= static_cast<char>(1u << (j % 8));
  }
  w.Bytes(mapa);
}

}  // namespace

EscritorBin2::EscritorBin2() {
  w_.Bytes(kAssinaturaBin2);
  w_.U32(0);  // offset of the index, patched by Conclui
}

void EscritorBin2::PatchI32(std::size_t posicao, std::int32_t valor) {
  auto& s = w_.Saida();
  const auto u = static_cast<std::uint32_t>(valor);
  // Overwrites four already-written bytes low byte first, so 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) s[posicao + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

void EscritorBin2::EscreveEsquema(const Esquema& esquema) {
  const auto escreveLista = [this](const std::vector<Propriedades>& lista, const char* oque) {
    // The property count is taken from the first item, and every other item must match it; an
    // empty list writes two zeros.
    const std::size_t porItem = lista.empty() ? 0 : lista.front().size();
    w_.I32(Contagem(lista.size()));
    w_.I32(Contagem(porItem));
    for (const auto& props : lista) {
      if (props.size() != porItem) {
        throw std::invalid_argument(std::string("esquema: todos os ") + oque +
                                    " precisam das mesmas propriedades");
      }
      for (const auto& p : props) {
        w_.Str8(p.nome);
        if (p.valor) {
          w_.I32(Contagem(p.valor->size()));
          w_.Bytes(*p.valor);
        } else {
          // -1 marks a property without a value, which is distinct from an empty value of length
          // 0.
          w_.I32(-1);
        }
      }
    }
  };
  escreveLista(esquema.campos, "campos");
  escreveLista(esquema.parametros, "parâmetros");
}

void EscritorBin2::IniciaDataset(const std::string& nome, const std::vector<Campo>& campos,
                                 const Esquema* esquema) {
  if (emDataset_ || concluido_) throw std::logic_error("stream de dataset: chamada fora de ordem");
  if (esquema && esquema->campos.size() != campos.size()) {
    throw std::invalid_argument("esquema e dados precisam dos mesmos campos");
  }
  // The index records where this element starts, at its schema flag byte.
  indice_.push_back({kElementoDataset, nome, static_cast<std::uint32_t>(w_.Saida().size())});
  w_.U8(esquema ? 1 : 0);
  const std::size_t posicaoFimEsquema = w_.Saida().size();
  w_.I32(0);
  if (esquema) {
    EscreveEsquema(*esquema);
    // The end marker holds the absolute stream offset just past the schema; without a schema it
    // stays 0.
    PatchI32(posicaoFimEsquema, Contagem(w_.Saida().size()));
  }
  posicaoContagem_ = w_.Saida().size();
  w_.I32(0);  // rows, patched by TerminaDataset
  w_.I32(Contagem(campos.size()));
  for (const auto& c : campos) {
    w_.Str8(data::Utf8ParaCp1252(c.nome));
    w_.U8(static_cast<std::uint8_t>(c.tipo));
    w_.I32(c.tamanho);
  }
  campos_ = campos;
  linhas_ = 0;
  emDataset_ = true;
}

void EscritorBin2::Linha(const dataset::Linha& linha) {
  if (!emDataset_) throw std::logic_error("stream de dataset: linha fora de um dataset");
  if (linha.size() != campos_.size()) {
    throw std::invalid_argument("linha com " + std::to_string(linha.size()) + " valores para " +
                                std::to_string(campos_.size()) + " campos");
  }
  EscreveMapa(w_, linha, false);
  for (std::size_t j = 0; j < linha.size(); ++j) {
    if (!linha[j].Nulo()) EscreveValor(w_, campos_[j].tipo, linha[j]);
  }
  // Checked before counting, so linhas_ never passes the int32 maximum that TerminaDataset patches
  // into the row count.
  if (linhas_ == std::numeric_limits<std::int32_t>::max()) {
    throw std::invalid_argument("stream de dataset: linhas demais");
  }
  ++linhas_;
}

void EscritorBin2::TerminaDataset() {
  if (!emDataset_) throw std::logic_error("stream de dataset: nenhum dataset aberto");
  PatchI32(posicaoContagem_, linhas_);
  emDataset_ = false;
}

void EscritorBin2::Escreve(const Dataset& dataset) {
  IniciaDataset(dataset.nome, dataset.campos, dataset.esquema ? &*dataset.esquema : nullptr);
  for (const auto& l : dataset.linhas) Linha(l);
  TerminaDataset();
}

void EscritorBin2::Escreve(const Delta& delta) {
  if (emDataset_ || concluido_) throw std::logic_error("stream de dataset: chamada fora de ordem");
  indice_.push_back({kElementoDelta, delta.nome, static_cast<std::uint32_t>(w_.Saida().size())});
  const std::int32_t n = Contagem(delta.mudancas.size());
  w_.I32(n);
  // A delta without changes consists only of its zero count: no fields, keys or flag follow.
  if (n == 0) return;
  w_.I32(Contagem(delta.campos.size()));
  for (const auto& c : delta.campos) {
    w_.Str8(c.nome);
    w_.U8(static_cast<std::uint8_t>(c.tipo));
  }
  w_.I32(Contagem(delta.chaves.size()));
  for (const auto& k : delta.chaves) w_.Str8(k);
  w_.U8(delta.reduzido ? 1 : 0);
  // The change count is written a second time, after the keys and the flag.
  w_.I32(n);
  for (const auto& m : delta.mudancas) {
    if (m.antigos.size() != delta.campos.size() || m.novos.size() != delta.campos.size()) {
      throw std::invalid_argument("mudança com número de valores diferente dos campos do delta");
    }
    w_.I32(static_cast<std::int32_t>(m.tipo));
    w_.I32(m.recId);
    w_.I32(static_cast<std::int32_t>(m.situacao));
    w_.Str8(m.mensagem);
    // Each change writes its old values and then its new ones, and each half has its own presence
    // map.
    for (const dataset::Linha* metade : {&m.antigos, &m.novos}) {
      EscreveMapa(w_, *metade, true);
      for (std::size_t j = 0; j < metade->size(); ++j) {
        if (!(*metade)[j].Nulo()) EscreveValor(w_, delta.campos[j].tipo, (*metade)[j]);
      }
    }
  }
}

std::string EscritorBin2::Conclui() {
  if (emDataset_ || concluido_) throw std::logic_error("stream de dataset: chamada fora de ordem");
  // Position 8 is the constructor's placeholder, which sits right after the signature when the
  // signature is eight bytes.
  PatchI32(8, Contagem(w_.Saida().size()));
  w_.I32(Contagem(indice_.size()));
  for (const auto& e : indice_) {
    w_.I32(e.tipo);
    w_.Str8(e.nome);
    w_.I32(static_cast<std::int32_t>(e.offset));
  }
  concluido_ = true;
  // Moving the buffer out leaves the writer spent; concluido_ makes any later call throw.
  return std::move(w_.Saida());
}

std::string EscreveStream(const StreamBin2& stream) {
  EscritorBin2 escritor;
  for (const auto& e : stream.elementos) {
    // std::visit picks the Dataset or Delta overload of Escreve for each element, keeping the
    // elements' order.
    std::visit([&](const auto& x) { escritor.Escreve(x); }, e);
  }
  return escritor.Conclui();
}

}  // namespace kalmoro::services::dataset
