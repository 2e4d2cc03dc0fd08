#include "host/servidor_titular.h"

namespace kalmoro::host {
namespace {
std::optional<DadosServidorTitular> g_titular;
}

void CarregaServidorTitular() {}

const std::optional<DadosServidorTitular>& ServidorTitular() { return g_titular; }
void DefineServidorTitular(std::optional<DadosServidorTitular> titular) { g_titular = std::move(titular); }

}  // namespace kalmoro::host
