#pragma once
// The schema of a dataset service: the datasets that clients may ask for by
// name (each with its one statement, its named parameters and its fixed
// field list) and the commands that write the updatable ones back. A schema
// is written once in code (DBServ's in services/dbserv/) and then only read;
// reading is thread-safe.
//
// The field list is the contract with the clients: a dataset is always sent
// with these fields, in this order and with these types and sizes, whatever
// the engine reports for the statement's columns (matched by name, letter
// case ignored). Calculated fields are not read from the statement; the
// server sends them null.
#include <string>
#include <string_view>
#include <vector>

#include "services/dataset/tipos.h"

namespace kalmoro::services::dataset_service {

struct CampoEsquema {
  std::string nome;
  dataset::TipoDado tipo = dataset::TipoDado::String;
  int tamanho = 0;  // texts: characters; 0 for other types
  bool chave = false;
  bool calculado = false;
};

// Parameters of datasets and commands; every one is bound by name.
struct ParametroEsquema {
  std::string nome;
  dataset::TipoDado tipo = dataset::TipoDado::Integer;
};

struct ComandoEsquema {
  std::string nome;
  std::string sql;
  std::vector<ParametroEsquema> parametros;
};

struct DatasetEsquema {
  std::string nome;
  std::string sql;
  std::vector<ParametroEsquema> parametros;
  std::vector<CampoEsquema> campos;
  // The table that deltas of this dataset change; empty: read-only.
  std::string tabelaAtualizacao;

  const CampoEsquema* Campo(std::string_view nome) const;
  bool Atualizavel() const { return !tabelaAtualizacao.empty(); }
  // The dataset's fields as the stream describes them.
  std::vector<dataset::Campo> CamposStream() const;
};

struct EsquemaServico {
  std::string nome;
  std::vector<DatasetEsquema> datasets;
  std::vector<ComandoEsquema> comandos;

  // Letter case ignored; nullptr when absent.
  const DatasetEsquema* Dataset(std::string_view nome) const;
  const ComandoEsquema* Comando(std::string_view nome) const;
};

// The three commands that write an updatable dataset to its table: a plain
// INSERT of every stored field ("Insert_" + dataset), an UPDATE of every
// stored field where the key equals "OLD_" + key ("Update_" + dataset) and
// a DELETE by "OLD_" + key ("Delete_" + dataset), with one named parameter
// per column. The dataset must have exactly one key field.
std::vector<ComandoEsquema> ComandosAtualizacao(const DatasetEsquema& d);

// Letter case ignored, ASCII names.
bool MesmoNome(std::string_view a, std::string_view b);

}  // namespace kalmoro::services::dataset_service
