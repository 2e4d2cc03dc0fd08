/*
 * Holds one call's arguments and result, and checks each access by name against the operation's
 * parameters.
 */
#include "services/chamada.h"

#include <stdexcept>

namespace kalmoro::services {

Chamada::Chamada(const Operacao& op, std::vector<wire::Valor> argumentos, InstanciaServico* instancia)
    : op_(op), argumentos_(std::move(argumentos)), instancia_(instancia) {
  // Resizing to the parameter count lets every index from IndiceParametro be read; any argument
  // not supplied is a default-built Valor.
  argumentos_.resize(op_.parametros.size());
  // The result starts as its type's default value, so an implementation that sets none still
  // answers a value.
  if (op_.resultado != nullptr) resultado_ = wire::ValorPadrao(*op_.resultado);
}

std::size_t Chamada::Indice(std::string_view nome) const {
  int i = op_.IndiceParametro(nome);
  if (i < 0) throw std::logic_error(op_.servico + "." + op_.nome + " não tem o parâmetro " + std::string(nome));
  return static_cast<std::size_t>(i);
}

const wire::Valor& Chamada::Argumento(std::string_view nome) const { return argumentos_[Indice(nome)]; }

void Chamada::DefineSaida(std::string_view nome, wire::Valor v) {
  std::size_t i = Indice(nome);
  if (!op_.parametros[i].Sai()) {
    throw std::logic_error(op_.servico + "." + op_.nome + ": " + std::string(nome) + " não é de saída");
  }
  argumentos_[i] = std::move(v);
}

}  // namespace kalmoro::services
