#pragma once
// The platform's dataset-service operations, answered by every dataset
// service against its own schema:
//   GetSchemaAsXML () -> String                      the schema (esquema_xml.h)
//   GetDatasetSchema (aDatasetName) -> Binary        the dataset, schema only
//   GetDatasetData (aDatasetName, aIncludeSchema,
//                   aMaxRecords) -> Binary           its rows (-1: all); the
//                                                    dataset's parameters are null
//   UpdateData (aDelta) -> Binary                    atualizacao.h
//   ExecuteSQLCommand (aSQLText) -> Integer          rows changed; refused
//                                                    unless enabled
// A dataset name the schema lacks is an error response. A service takes
// part by deriving its instance from ServicoDataset and calling
// RegistraOperacoesDataset at start-up.
#include <string_view>

#include "data/connection.h"
#include "services/dataset_service/esquema.h"
#include "services/fabrica.h"

namespace kalmoro::services::dataset_service {

// An instance of a dataset service: its schema and the connection it keeps
// for its lifetime. Used by one call (one thread) at a time.
class ServicoDataset : public InstanciaServico {
 public:
  virtual const EsquemaServico& Esquema() const = 0;
  virtual data::Connection& Conexao() = 0;
};

void RegistraOperacoesDataset(std::string_view servico);

// ExecuteSQLCommand runs whatever statement a client sends, so it is off
// unless the installation turns it on (as the platform's own SQL commands
// are). Set at start-up; read by every call.
void PermiteExecuteSQLCommand(bool permite);
bool ExecuteSQLCommandPermitido();

}  // namespace kalmoro::services::dataset_service
