/*
 * Registers the five dataset-service operations under a service name. Each is a lambda that
 * receives the ServicoDataset instance and the call, reads named arguments and sets the result.
 * Dataset names pass through DatasetPedido, which turns an unknown name into an ErroServico. A
 * process-wide atomic flag gates ExecuteSQLCommand.
 */
#include "services/dataset_service/operacoes.h"

#include <atomic>
#include <functional>
#include <string>

#include "services/dataset_service/atualizacao.h"
#include "services/dataset_service/dados.h"
#include "services/dataset_service/esquema_xml.h"
#include "services/erros.h"
#include "services/registro.h"

namespace kalmoro::services::dataset_service {
namespace {

// Atomic because start-up writes it while calls on other threads read it; it starts off.
std::atomic<bool> g_permiteSQL{false};

const DatasetEsquema& DatasetPedido(const ServicoDataset& s, const std::string& nome) {
  const DatasetEsquema* d = s.Esquema().Dataset(nome);
  if (d == nullptr) throw ErroServico(kClasseGenerica, "Dataset desconhecido: " + nome);
  return *d;
}

}  // namespace

void PermiteExecuteSQLCommand(bool permite) { g_permiteSQL = permite; }
bool ExecuteSQLCommandPermitido() { return g_permiteSQL; }

void RegistraOperacoesDataset(std::string_view servico) {
  using Op = std::function<void(ServicoDataset&, Chamada&)>;
  RegistraOperacao<ServicoDataset>(servico, "GetSchemaAsXML", Op([](ServicoDataset& s, Chamada& c) {
    c.Resultado(EsquemaXml(s.Esquema()));
  }));
  RegistraOperacao<ServicoDataset>(servico, "GetDatasetSchema", Op([](ServicoDataset& s, Chamada& c) {
    const DatasetEsquema& d = DatasetPedido(s, c.Arg<std::string>("aDatasetName"));
    c.DefineResultado(wire::Binario{StreamSoEsquema(d)});
  }));
  RegistraOperacao<ServicoDataset>(servico, "GetDatasetData", Op([](ServicoDataset& s, Chamada& c) {
    const DatasetEsquema& d = DatasetPedido(s, c.Arg<std::string>("aDatasetName"));
    // No parameters are bound, so the dataset's statement sees each of its parameters as null.
    // aMaxRecords is passed as given, and a negative value means all rows.
    c.DefineResultado(wire::Binario{
        StreamDataset(s.Conexao(), d, {}, c.Arg<bool>("aIncludeSchema"), c.Arg<std::int32_t>("aMaxRecords"))});
  }));
  RegistraOperacao<ServicoDataset>(servico, "UpdateData", Op([](ServicoDataset& s, Chamada& c) {
    const wire::Binario delta = c.Arg<wire::Binario>("aDelta");
    c.DefineResultado(wire::Binario{AplicaDeltas(s.Conexao(), s.Esquema(), delta.bytes)});
  }));
  RegistraOperacao<ServicoDataset>(servico, "ExecuteSQLCommand", Op([](ServicoDataset& s, Chamada& c) {
    if (!ExecuteSQLCommandPermitido()) {
      throw ErroServico(kClasseGenerica, "ExecuteSQLCommand não está habilitado neste servidor");
    }
    // The flag is checked before the argument is read or anything runs. The affected count is
    // narrowed to 32 bits for the Integer result.
    const auto afetadas = s.Conexao().Execute(c.Arg<std::string>("aSQLText")).affected;
    c.Resultado(static_cast<std::int32_t>(afetadas));
  }));
}

}  // namespace kalmoro::services::dataset_service
