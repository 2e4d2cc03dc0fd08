/*
 * Loads the titular row of ib_servidor into a file-local optional through TQueryAux, copying
 * descricao, acesso and porta; the other two functions read or replace that same optional.
 */
#include "host/servidor_titular.h"

#include "data/query_aux.h"

namespace kalmoro::host {
namespace {
std::optional<DadosServidorTitular> g_titular;
}

void CarregaServidorTitular() {
  data::TQueryAux q;
  q.OpenQuery("select * from ib_servidor where titular = 1");
  if (q.IsEmpty()) {
    // Cleared, so that a reload after the row has gone drops the old values.
    g_titular.reset();
    return;
  }
  DadosServidorTitular t;
  t.nome = q.AsString("descricao");
  t.acesso = q.AsInteger("acesso");
  t.porta = q.AsString("porta");
  g_titular = t;
}

const std::optional<DadosServidorTitular>& ServidorTitular() {
  return g_titular;
}
void DefineServidorTitular(std::optional<DadosServidorTitular> titular) {
  g_titular = std::move(titular);
}

}  // namespace kalmoro::host
