/*
 * Registers the operations that need only the framework: two 32-bit integer sums used as
 * connectivity checks, an empty Portal.Hello, and two operations that answer the server's build
 * text.
 */
#include "services/basicas.h"

#include <cstdint>

#include "kalmoro/version.h"
#include "services/registro.h"

namespace kalmoro::services {
namespace {

// Wraps like the 32-bit arithmetic the clients expect instead of overflowing.
std::int32_t SomaInteiros(std::int32_t a, std::int32_t b) {
  // Adding as unsigned and casting back gives the wrap-around sum, so 2147483647 + 1 answers
  // -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void RegistraOperacoesBasicas() {
  RegistraOperacao("PesquisaService", "Soma", [](Chamada& c) {
    c.Resultado(SomaInteiros(c.Arg<std::int32_t>("x"), c.Arg<std::int32_t>("y")));
  });
  RegistraOperacao("ControleEN", "soma", [](Chamada& c) {
    c.Resultado(SomaInteiros(c.Arg<std::int32_t>("a"), c.Arg<std::int32_t>("b")));
  });
  // No result is set; answering at all is the whole check.
  RegistraOperacao("Portal", "Hello", [](Chamada&) {});
  RegistraOperacao("WebFunc", "BuildKalmoro", [](Chamada& c) { c.Resultado(std::string(KALMORO_VERSION_TEXT)); });
  RegistraOperacao("Web_Consulta", "BuildServidor",
                   [](Chamada& c) { c.Resultado(std::string(KALMORO_VERSION_TEXT)); });
}

}  // namespace kalmoro::services
