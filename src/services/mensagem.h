#pragma once
// Requests, responses and exceptions of the binary message, encoded and
// decoded by an operation's signature from the catalogue. Used by the server
// (dispatch.cpp) and by the client (cliente.h). Stateless, thread-safe.
//
// Argument vectors hold one value per parameter of the operation, in
// declaration order: a request writes the In and InOut ones, a response the
// Out and InOut ones after the result.
#include <string>
#include <string_view>
#include <vector>

#include "services/catalogo.h"
#include "services/wire/codec_valor.h"
#include "services/wire/envelope.h"

namespace kalmoro::services {

// The two names at the start of a request or response body, as sent.
struct Nomes {
  std::string servico;
  std::string operacao;
};

std::string CodificaRequisicao(const Operacao& op, const std::vector<wire::Valor>& argumentos,
                               const wire::IdCliente& idCliente, const wire::OpcoesCodec& opcoes,
                               bool comprimir = false);

// Reads the names of a request body; the Leitor is left on the first argument.
bool LeNomes(wire::Leitor& r, Nomes& nomes);

// Reads the In and InOut arguments; Out ones get their type's default.
bool DecodificaArgumentos(wire::Leitor& r, const Operacao& op, std::vector<wire::Valor>& argumentos,
                          const wire::OpcoesCodec& opcoes);

// `servico` and `operacao` are the names as the request spelled them.
std::string CodificaResposta(const wire::Cabecalho& pedido, std::string_view servico, std::string_view operacao,
                             const Operacao& op, const wire::Valor& resultado,
                             const std::vector<wire::Valor>& argumentos, const wire::OpcoesCodec& opcoes,
                             bool comprimir);

// Class name and text travel as windows-1252; both are UTF-8 here.
std::string CodificaExcecao(const wire::IdCliente& idCliente, std::string_view classe, std::string_view texto,
                            const wire::Tipo* tipoCampos = nullptr, const wire::Estrutura* campos = nullptr);

struct Resposta {
  bool excecao = false;
  std::string classe;  // exception class name
  std::string texto;   // exception message
  Nomes nomes;
  wire::Valor resultado;
  std::vector<wire::Valor> argumentos;  // per parameter; only Out/InOut filled
};

// Decodes a response to `op`, or an exception message. Returns false (and
// `erro`) only when the bytes are not a well-formed answer.
bool DecodificaResposta(std::string_view mensagem, const Operacao& op, std::size_t limite,
                        const wire::OpcoesCodec& opcoes, Resposta& resposta, wire::ErroDecodificacao& erro);

}  // namespace kalmoro::services
