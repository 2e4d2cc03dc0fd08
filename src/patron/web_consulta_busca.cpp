/*
 * Binds six Web_Consulta operation names to search functions through services::RegistraOperacao.
 * Each handler reads its arguments by the names the clients send and hands the search's return
 * value to Resultado as the call's answer.
 */
#include "patron/web_consulta_busca.h"

#include <string>

#include "search/busca_service.h"
#include "search/fichas.h"
#include "search/web_busca.h"
#include "services/registro.h"
#include "services/servlib/tipos.h"

namespace kalmoro::patron {
namespace {

constexpr const char* kServico = "Web_Consulta";
namespace sl = services::servlib;
using services::Chamada;

}  // namespace

void RegistraWebConsultaBusca() {
  // The search's errors (bad page text, bad date) travel under the names the
  // clients know; the Busca registration names them.
  search::RegistraBusca();
  // The lambda runs once per call; whatever it passes to Resultado becomes the answer.
  services::RegistraOperacao(kServico, "BuscaWeb", [](Chamada& c) {
    c.Resultado(search::BuscaWeb(c.Arg<sl::TParamBusca>("Parametros"), c.Arg<bool>("bPortal"),
                                 c.Arg<bool>("bIP_Local")));
  });
  services::RegistraOperacao(kServico, "BuscaAutoridade", [](Chamada& c) {
    c.Resultado(search::BuscaAutoridadeWeb(c.Arg<std::string>("sDescricao"), c.Arg<int>("iTipo")));
  });
  services::RegistraOperacao(kServico, "BuscaLegislacao", [](Chamada& c) {
    c.Resultado(search::BuscaLegislacaoWeb(c.Arg<sl::TParamLeg>("Parametros"), c.Arg<bool>("bPortal")));
  });
  services::RegistraOperacao(kServico, "BuscaBiblioteca", [](Chamada& c) { c.Resultado(search::BuscaBiblioteca()); });
  services::RegistraOperacao(kServico, "MontaFichas", [](Chamada& c) {
    // The page size follows bPortal, through TamanhoPaginaWeb.
    const bool portal = c.Arg<bool>("bPortal");
    c.Resultado(search::MontaFichas(search::TamanhoPaginaWeb(portal), c.Arg<std::string>("sPagina"), portal));
  });
  services::RegistraOperacao(kServico, "MontaFichasAutoridade", [](Chamada& c) {
    // Authority pages always use the portal page size, whatever the client.
    c.Resultado(search::MontaFichasAutoridade(search::kTamanhoPaginaPortal, c.Arg<std::string>("sPagina")));
  });
}

}  // namespace kalmoro::patron
