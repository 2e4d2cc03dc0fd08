#pragma once
// A client of the binary message over HTTP (POST to the "bin" path) or plain
// TCP (u32 big-endian length frames): the server's own calls to partner
// servers and the command-line tool use it. Synchronous, with one timeout per
// step (connect, send, receive); keeps its connection open between calls and
// reconnects when the server has closed it.
//
// Not thread-safe: one ClienteBin per thread, or a lock around it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "services/catalogo.h"
#include "services/mensagem.h"

namespace kalmoro::services {

// Transport failures: connection refused, timeout, a malformed answer.
class ErroCliente : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OpcoesCliente {
  std::chrono::milliseconds timeout{30000};
  bool comprimir = false;  // compress large requests
  std::size_t tamanhoMaximo = 64u * 1024u * 1024u;
  wire::OpcoesCodec codec;
};

class ClienteBin {
 public:
  // "http://host:port/bin" (any path) or "tcp://host:port".
  static std::unique_ptr<ClienteBin> ParaEndereco(const std::string& endereco, OpcoesCliente opcoes = {});
  static std::unique_ptr<ClienteBin> Http(std::string host, std::uint16_t porta, std::string caminho = "/bin",
                                          OpcoesCliente opcoes = {});
  static std::unique_ptr<ClienteBin> Tcp(std::string host, std::uint16_t porta, OpcoesCliente opcoes = {});
  ~ClienteBin();

  // Sends one complete message and returns the complete answer.
  std::string Troca(std::string_view mensagem);

  // Calls `op` with one value per parameter (Out ones ignored). An exception
  // answer comes back as a Resposta with `excecao` set; transport and
  // decoding failures throw ErroCliente.
  Resposta Chama(const Operacao& op, const std::vector<wire::Valor>& argumentos);
  // The same, for an operation of ServLib.
  Resposta Chama(std::string_view servico, std::string_view operacao, const std::vector<wire::Valor>& argumentos);

  const wire::IdCliente& IdCliente() const { return id_; }

 private:
  struct Impl;
  explicit ClienteBin(std::unique_ptr<Impl> impl, OpcoesCliente opcoes);

  std::unique_ptr<Impl> impl_;
  OpcoesCliente opcoes_;
  wire::IdCliente id_;
};

}  // namespace kalmoro::services
