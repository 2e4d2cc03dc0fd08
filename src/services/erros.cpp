/*
 * Maps an exception to the class name the client sees. ErroServico brings its own name and data
 * errors are fixed as "EDatabaseError"; the translators are consulted only for the rest.
 */
#include "services/erros.h"

#include "data/erro_banco.h"

#include <mutex>
#include <shared_mutex>
#include <vector>

namespace kalmoro::services {
namespace {
std::shared_mutex g_trava;
std::vector<TradutorExcecao>& Tradutores() {
  static std::vector<TradutorExcecao> lista;
  return lista;
}
}  // namespace

void RegistraTradutorExcecao(TradutorExcecao tradutor) {
  std::unique_lock trava(g_trava);
  Tradutores().push_back(std::move(tradutor));
}

std::string ClasseDaExcecao(const std::exception& e) {
  if (auto* s = dynamic_cast<const ErroServico*>(&e)) return s->Classe();
  if (dynamic_cast<const data::EDatabaseError*>(&e)) return "EDatabaseError";
  std::shared_lock trava(g_trava);
  // Translators are asked in registration order, and the first one that answers wins.
  for (const auto& t : Tradutores()) {
    if (auto classe = t(e)) return *classe;
  }
  return kClasseGenerica;
}

}  // namespace kalmoro::services
