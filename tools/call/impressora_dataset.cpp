// Shows a Binary answer that is a dataset stream (ServSQL.Query, DBServ) as
// a table when kalmoro-call is given --table.
#include <ostream>

#include "saida_binaria.h"
#include "services/dataset/formata.h"
#include "services/dataset/leitor_bin2.h"

namespace kalmoro::call {
namespace {

const bool kRegistrada = [] {
  ImpressoraDeBinario() = [](const std::string& bytes, std::ostream& saida) {
    services::dataset::StreamBin2 stream;
    services::wire::ErroDecodificacao erro;
    if (!services::dataset::LeStreamBin2(bytes, stream, erro)) return false;
    saida << services::dataset::FormataTabela(stream);
    return true;
  };
  return true;
}();

}  // namespace
}  // namespace kalmoro::call
