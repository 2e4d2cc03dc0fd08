#pragma once
// Schema datasets as dataset streams: runs a dataset's statement on a
// connection with its parameters bound and writes the rows under the
// schema's field list (see esquema.h). Stateless; the caller owns the
// connection and uses it from one thread.
#include <string>

#include "data/connection.h"
#include "services/dataset/escritor_bin2.h"
#include "services/dataset_service/esquema.h"

namespace kalmoro::services::dataset_service {

// All rows.
inline constexpr int kTodosRegistros = -1;

// The stream's schema block of a dataset: the standard properties of each
// field, the key fields marked.
dataset::Esquema EsquemaStream(const DatasetEsquema& d);

// Writes the rows of `resultado` as dataset `nome` under the fields of `d`;
// at most `maxRegistros` rows (negative: all). Throws std::logic_error when
// the statement lacks a stored field of the schema (a fault of the schema).
void EscreveDataset(dataset::EscritorBin2& w, const DatasetEsquema& d, const std::string& nome,
                    const data::Result& resultado, bool comEsquema, int maxRegistros = kTodosRegistros);

// Runs the dataset's statement with `params` (parameters left out are null)
// and returns a stream holding it under its own name.
std::string StreamDataset(data::Connection& conexao, const DatasetEsquema& d, const data::Params& params,
                          bool comEsquema, int maxRegistros = kTodosRegistros);

// The dataset with its schema and no rows; runs nothing.
std::string StreamSoEsquema(const DatasetEsquema& d);

}  // namespace kalmoro::services::dataset_service
