#pragma once
// One call as an operation's implementation sees it: the decoded arguments
// by name, with typed access, and where to put the result and the Out and
// InOut values. Lives for one call on one thread.
//
//   RegistraOperacao("PesquisaService", "Soma", [](Chamada& c) {
//     c.Resultado(c.Arg<int>("x") + c.Arg<int>("y"));
//   });
//
// Asking for a parameter the operation does not have throws std::logic_error.
#include <string>
#include <string_view>
#include <vector>

#include "services/catalogo.h"
#include "services/servlib/conversao.h"
#include "services/wire/valor.h"

namespace kalmoro::services {

class InstanciaServico;

class Chamada {
 public:
  Chamada(const Operacao& op, std::vector<wire::Valor> argumentos, InstanciaServico* instancia = nullptr);

  const Operacao& Op() const { return op_; }
  InstanciaServico* Instancia() const { return instancia_; }

  const wire::Valor& Argumento(std::string_view nome) const;
  template <class T>
  T Arg(std::string_view nome) const {
    return servlib::DeValor<T>(Argumento(nome));
  }

  void DefineResultado(wire::Valor v) { resultado_ = std::move(v); }
  template <class T>
  void Resultado(const T& x) {
    DefineResultado(servlib::ParaValor(x));
  }
  // A String result that is already bytes and must pass the codec untouched.
  void ResultadoBytes(std::string bytes) { resultado_ = wire::Texto{std::move(bytes), true}; }

  void DefineSaida(std::string_view nome, wire::Valor v);
  template <class T>
  void Saida(std::string_view nome, const T& x) {
    DefineSaida(nome, servlib::ParaValor(x));
  }

  const wire::Valor& ValorResultado() const { return resultado_; }
  const std::vector<wire::Valor>& Valores() const { return argumentos_; }

 private:
  std::size_t Indice(std::string_view nome) const;

  const Operacao& op_;
  std::vector<wire::Valor> argumentos_;
  wire::Valor resultado_;
  InstanciaServico* instancia_;
};

}  // namespace kalmoro::services
