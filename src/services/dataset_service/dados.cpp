/*
 * Turns schema datasets into streams. StreamDataset runs the statement, and StreamSoEsquema passes
 * an empty Result instead. Both hand the result to EscreveDataset, which opens and closes the
 * dataset on the writer, so the caller only calls Conclui afterwards.
 */
#include "services/dataset_service/dados.h"

#include <stdexcept>

#include "services/dataset/de_resultado.h"

namespace kalmoro::services::dataset_service {

dataset::Esquema EsquemaStream(const DatasetEsquema& d) {
  dataset::Esquema e;
  // Fields keep the schema's order, each with its standard properties and its key flag.
  for (const auto& c : d.campos) e.campos.push_back(dataset::PropriedadesPadrao({c.nome, c.tipo, c.tamanho}, c.chave));
  return e;
}

void EscreveDataset(dataset::EscritorBin2& w, const DatasetEsquema& d, const std::string& nome,
                    const data::Result& resultado, bool comEsquema, int maxRegistros) {
  // Where each field of the schema sits in the result; -1 for calculated ones.
  // A result without columns is no statement's (the schema alone is wanted).
  const bool semComando = resultado.columns.empty() && resultado.rows.empty();
  std::vector<int> origem;
  for (const auto& c : d.campos) {
    int j = -1;
    if (!c.calculado && !semComando) {
      for (std::size_t k = 0; k < resultado.columns.size(); ++k) {
        if (MesmoNome(resultado.columns[k].name, c.nome)) {
          j = static_cast<int>(k);
          break;
        }
      }
      if (j < 0) throw std::logic_error("o comando do dataset " + d.nome + " não traz o campo " + c.nome);
    }
    origem.push_back(j);
  }
  const std::vector<dataset::Campo> campos = d.CamposStream();
  const dataset::Esquema esquema = EsquemaStream(d);
  w.IniciaDataset(nome, campos, comEsquema ? &esquema : nullptr);
  std::size_t n = resultado.rows.size();
  // Example: with 10 rows, maxRegistros 3 writes 3 rows and maxRegistros 0 writes none, yet the
  // dataset is still opened and closed.
  if (maxRegistros >= 0 && static_cast<std::size_t>(maxRegistros) < n) n = static_cast<std::size_t>(maxRegistros);
  dataset::Linha linha(campos.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& r = resultado.rows[i];
    for (std::size_t j = 0; j < campos.size(); ++j) {
      // Calculated fields, and every field when writing schema only, are written as an empty
      // Valor. All others are converted to the field's declared type, not the column's.
      linha[j] = origem[j] < 0 ? dataset::Valor{} : dataset::ValorDoCampo(campos[j].tipo, r[origem[j]]);
    }
    w.Linha(linha);
  }
  w.TerminaDataset();
}

std::string StreamDataset(data::Connection& conexao, const DatasetEsquema& d, const data::Params& params,
                          bool comEsquema, int maxRegistros) {
  const data::Result r = conexao.Execute(d.sql, params);
  dataset::EscritorBin2 w;
  EscreveDataset(w, d, d.nome, r, comEsquema, maxRegistros);
  return w.Conclui();
}

std::string StreamSoEsquema(const DatasetEsquema& d) {
  dataset::EscritorBin2 w;
  // An empty Result counts as schema-only, so the column lookup that would otherwise throw is
  // skipped.
  EscreveDataset(w, d, d.nome, data::Result{}, true, 0);
  return w.Conclui();
}

}  // namespace kalmoro::services::dataset_service
