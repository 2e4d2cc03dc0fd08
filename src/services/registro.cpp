/*
 * Keeps one process-wide table that maps catalogue operations to their implementations and
 * catalogue services to their factories. Both maps are keyed by the address of the entry, so
 * lookups match only the Operacao and Servico objects that ServLib hands out. Registration
 * resolves the names through ServLib and throws before touching the table. Lookups take a shared
 * lock and writes take an exclusive one. FabricaDe creates a service's default factory lazily on
 * its first call, so a factory registered later replaces that default.
 */
#include "services/registro.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>

namespace kalmoro::services {
namespace {

struct Registro {
  std::shared_mutex trava;
  std::map<const Operacao*, Implementacao> implementacoes;
  std::map<const Servico*, std::shared_ptr<Fabrica>> fabricas;
};

Registro& Global() {
  static Registro r;
  return r;
}

}  // namespace

void RegistraOperacao(std::string_view servico, std::string_view operacao, Implementacao implementacao) {
  const Operacao* op = ServLib().OperacaoPorNome(servico, operacao);
  if (op == nullptr) {
    throw std::logic_error("operação fora do catálogo: " + std::string(servico) + "." + std::string(operacao));
  }
  std::unique_lock trava(Global().trava);
  Global().implementacoes[op] = std::move(implementacao);
}

void RegistraFabrica(std::string_view servico, std::shared_ptr<Fabrica> fabrica) {
  const Servico* s = ServLib().ServicoPorNome(servico);
  if (s == nullptr) throw std::logic_error("serviço fora do catálogo: " + std::string(servico));
  std::unique_lock trava(Global().trava);
  Global().fabricas[s] = std::move(fabrica);
}

Implementacao ImplementacaoDe(const Operacao& op) {
  std::shared_lock trava(Global().trava);
  auto it = Global().implementacoes.find(&op);
  return it == Global().implementacoes.end() ? Implementacao{} : it->second;
}

std::shared_ptr<Fabrica> FabricaDe(const Servico& servico) {
  {
    std::shared_lock trava(Global().trava);
    auto it = Global().fabricas.find(&servico);
    if (it != Global().fabricas.end()) return it->second;
  }
  // Another thread may have created the factory between the shared and the exclusive lock, so the
  // operator[] plus !f check keeps the first one. Otherwise the empty pointer that operator[]
  // inserts is filled at once.
  std::unique_lock trava(Global().trava);
  auto& f = Global().fabricas[&servico];
  if (!f) {
    auto criador = [] { return std::make_unique<InstanciaServico>(); };
    if (servico.nome == "ServSQL") {
      f = std::make_shared<FabricaComVaga>(criador);
    } else {
      f = std::make_shared<FabricaPorChamada>(criador);
    }
  }
  return f;
}

}  // namespace kalmoro::services
