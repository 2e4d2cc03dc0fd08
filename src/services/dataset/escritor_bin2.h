#pragma once
// Writes a Bin2 dataset stream: the signature, the element bodies back to
// back in the order they are given, and the element index. Datasets can be
// given whole or row by row (IniciaDataset / Linha / TerminaDataset), so a
// large result never needs a second copy of its rows.
//
// One writer makes one stream and is used from one thread. Values that do
// not fit their field's type throw std::invalid_argument (see valor_bin2.h);
// so does a call out of order.
#include <cstdint>
#include <string>
#include <vector>

#include "services/dataset/tipos.h"
#include "services/wire/bytes.h"

namespace kalmoro::services::dataset {

class EscritorBin2 {
 public:
  EscritorBin2();
  EscritorBin2(const EscritorBin2&) = delete;
  EscritorBin2& operator=(const EscritorBin2&) = delete;

  void Escreve(const Dataset& dataset);
  void Escreve(const Delta& delta);

  // A dataset whose rows follow. `esquema`, when given, must describe the
  // same fields in the same order (every field with the same properties).
  void IniciaDataset(const std::string& nome, const std::vector<Campo>& campos, const Esquema* esquema);
  void Linha(const dataset::Linha& linha);
  void TerminaDataset();

  // Writes the index and hands the stream over; the writer is spent.
  std::string Conclui();

 private:
  struct Entrada {
    std::int32_t tipo;
    std::string nome;
    std::uint32_t offset;
  };

  void EscreveEsquema(const Esquema& esquema);
  void PatchI32(std::size_t posicao, std::int32_t valor);

  wire::Escritor w_;
  std::vector<Entrada> indice_;
  std::vector<Campo> campos_;  // of the dataset being written
  std::size_t posicaoContagem_ = 0;
  std::int32_t linhas_ = 0;
  bool emDataset_ = false;
  bool concluido_ = false;
};

// The whole stream in one call.
std::string EscreveStream(const StreamBin2& stream);

}  // namespace kalmoro::services::dataset
