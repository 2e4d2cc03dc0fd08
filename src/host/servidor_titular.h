#pragma once
// ServidorTitular: this server's own row of `ib_servidor` (titular = 1),
// loaded once at start-up for interlibrary loan; unset when the table has no
// such row. Written on the main thread during start-up, read afterwards from
// any thread without locks.
#include <optional>
#include <string>

namespace kalmoro::host {

struct DadosServidorTitular {
  std::string nome;   // column descricao
  int acesso = 0;     // column acesso: 0 HTTP_ACESSO, 1 TCP_ACESSO
  std::string porta;  // column porta
};

// Runs "select * from ib_servidor where titular = 1" and keeps the first
// row. Throws the database's error.
void CarregaServidorTitular();

const std::optional<DadosServidorTitular>& ServidorTitular();
void DefineServidorTitular(std::optional<DadosServidorTitular> titular);

}  // namespace kalmoro::host
