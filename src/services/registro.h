#pragma once
// Attaches implementations and factories to the operations and services of
// ServLib. Registration happens at start-up (RegistraServicos and the
// subsystems it calls) before the listeners open; lookups are thread-safe.
// Naming an operation or service that ServLib does not define throws
// std::logic_error.
#include <functional>
#include <memory>
#include <string_view>

#include "services/chamada.h"
#include "services/fabrica.h"

namespace kalmoro::services {

using Implementacao = std::function<void(Chamada&)>;

void RegistraOperacao(std::string_view servico, std::string_view operacao, Implementacao implementacao);

// For services whose instance has state: the implementation receives the
// instance its factory made, as type S.
template <class S>
void RegistraOperacao(std::string_view servico, std::string_view operacao, std::function<void(S&, Chamada&)> f) {
  RegistraOperacao(servico, operacao, [f = std::move(f)](Chamada& c) {
    auto* s = dynamic_cast<S*>(c.Instancia());
    if (s == nullptr) throw std::logic_error("instância de serviço de tipo inesperado");
    f(*s, c);
  });
}

// Replaces the service's factory (every service starts with a per-call
// factory of a plain instance; ServSQL with a kept-slot one).
void RegistraFabrica(std::string_view servico, std::shared_ptr<Fabrica> fabrica);

// Empty when the operation has no implementation yet.
Implementacao ImplementacaoDe(const Operacao& op);
std::shared_ptr<Fabrica> FabricaDe(const Servico& servico);

}  // namespace kalmoro::services
