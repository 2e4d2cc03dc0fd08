#pragma once
// Replaces an operation's implementation (and optionally its service's
// factory) for the length of one test and puts the previous ones back, so
// that tests sharing the process keep the real registrations.
#include "services/dispatch.h"
#include "services/registro.h"

namespace kalmoro::testes {

class SubstituiOperacao {
 public:
  SubstituiOperacao(std::string_view servico, std::string_view operacao, services::Implementacao nova,
                    std::shared_ptr<services::Fabrica> fabrica = nullptr)
      : servico_(servico), operacao_(operacao) {
    services::RegistraServicos();
    const auto& catalogo = services::ServLib();
    anterior_ = services::ImplementacaoDe(*catalogo.OperacaoPorNome(servico, operacao));
    if (fabrica) {
      fabricaAnterior_ = services::FabricaDe(*catalogo.ServicoPorNome(servico));
      services::RegistraFabrica(servico, std::move(fabrica));
    }
    services::RegistraOperacao(servico, operacao, std::move(nova));
  }
  ~SubstituiOperacao() {
    services::RegistraOperacao(servico_, operacao_, anterior_);
    if (fabricaAnterior_) services::RegistraFabrica(servico_, fabricaAnterior_);
  }

 private:
  std::string servico_, operacao_;
  services::Implementacao anterior_;
  std::shared_ptr<services::Fabrica> fabricaAnterior_;
};

}  // namespace kalmoro::testes
