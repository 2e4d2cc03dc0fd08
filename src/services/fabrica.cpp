#include "services/fabrica.h"

namespace kalmoro::services {

Emprestimo FabricaPorChamada::Obtem() {
  std::shared_ptr<InstanciaServico> instancia = criador_();
  InstanciaServico* p = instancia.get();
  return Emprestimo(p, [instancia]() mutable { instancia.reset(); });
}

Emprestimo FabricaComVaga::Obtem() {
  {
    std::lock_guard trava(trava_);
    if (!ocupada_) {
      if (!guardada_) {
        // Creating under the lock keeps a second caller from making a second
        // kept instance; it only happens once.
        guardada_ = criador_();
        ++criadas_;
      }
      ocupada_ = true;
      return Emprestimo(guardada_.get(), [this] {
        std::lock_guard t(trava_);
        ocupada_ = false;
      });
    }
  }
  std::shared_ptr<InstanciaServico> extra = criador_();
  ++criadas_;
  return Emprestimo(extra.get(), [extra]() mutable { extra.reset(); });
}

}  // namespace kalmoro::services
