#pragma once
// A service definition held as data: types, services and operations with
// their parameters (name, direction, type) and result. Definitions are
// written as the text of the signature, "query: String, Out status: Integer",
// so that a table of them reads like the definition it copies; a malformed
// definition or an unknown type name throws std::logic_error when the
// catalogue is built (a programming error, caught by the tests).
//
// A Catalogo is filled once and then only read; reading is thread-safe.
// `ServLib()` is the server's own catalogue (services/servlib/).
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/wire/tipo.h"

namespace kalmoro::services {

enum class Direcao { In, Out, InOut };

struct Parametro {
  std::string nome;
  Direcao direcao = Direcao::In;
  const wire::Tipo* tipo = nullptr;
  bool Entra() const { return direcao != Direcao::Out; }
  bool Sai() const { return direcao != Direcao::In; }
};

struct Operacao {
  std::string servico;
  std::string nome;
  std::vector<Parametro> parametros;
  const wire::Tipo* resultado = nullptr;  // nullptr: no result
  // Index of the parameter called `nome` (case-insensitive), or -1.
  int IndiceParametro(std::string_view nome) const;
};

struct Servico {
  std::string nome;
  std::deque<Operacao> operacoes;
};

class Catalogo {
 public:
  Catalogo();  // knows the base types
  Catalogo(const Catalogo&) = delete;
  Catalogo& operator=(const Catalogo&) = delete;

  // "E_OP, OU_OP, NAO_OP"
  const wire::Tipo& DefineEnumeracao(std::string nome, std::string_view valores);
  // "Result: Boolean, sMsg: String" in declaration order
  const wire::Tipo& DefineEstrutura(std::string nome, std::string_view campos);
  const wire::Tipo& DefineArranjo(std::string nome, std::string_view elemento);
  // "servidor: ServidorRemoto, Out status: Integer"; "—" or "" for none.
  const Operacao& DefineOperacao(std::string_view servico, std::string nome, std::string_view parametros,
                                 std::string_view resultado);

  const wire::Tipo* TipoPorNome(std::string_view nome) const;
  const wire::Tipo& TipoObrigatorio(std::string_view nome) const;
  const Servico* ServicoPorNome(std::string_view nome) const;
  const Operacao* OperacaoPorNome(std::string_view servico, std::string_view operacao) const;
  const std::deque<Servico>& Servicos() const { return servicos_; }

 private:
  wire::Tipo& NovoTipo(wire::Genero genero, std::string nome);

  std::deque<wire::Tipo> tipos_;
  std::deque<Servico> servicos_;
};

// The server's service definition, built on first use.
const Catalogo& ServLib();

}  // namespace kalmoro::services
