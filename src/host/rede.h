#pragma once
// The network side of the server: the I/O threads, the worker pool that runs
// the calls, and the pair of listeners chosen by "Comunica" (0: the first
// pair, 1: the second pair, which closes idle HTTP connections after 50 s
// and never compresses). Created by the data module on the main thread;
// Encerra is called once, from the main thread, at shutdown.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "host/http_server.h"
#include "host/ouvinte.h"
#include "host/tcp_server.h"
#include "host/worker_pool.h"

namespace kalmoro::host {

struct OpcoesRede {
  std::string endereco;
  RedesPermitidas redes;
  std::size_t trabalhadores = 32;
  std::size_t threadsIo = 2;
  std::size_t tamanhoMaximo = 64u * 1024u * 1024u;
  std::function<std::string()> paginaStatus;
  // Idle limit of HTTP connections of the second pair (tests shorten it).
  std::chrono::milliseconds ociosoSegundoPar{50000};
};

class Rede {
 public:
  explicit Rede(OpcoesRede opcoes);
  ~Rede();
  Rede(const Rede&) = delete;
  Rede& operator=(const Rede&) = delete;

  // Open the listener of the pair `comunica` (0 or 1). Throw
  // boost::system::system_error when the port cannot be opened.
  void AbreTcp(int comunica, std::uint16_t porta);
  void AbreHttp(int comunica, std::uint16_t porta);

  // Stops accepting, lets calls in progress finish within `limite`, then
  // stops the I/O threads. False when calls were still running at the bound.
  bool Encerra(std::chrono::milliseconds limite);

  std::uint16_t portaTcp() const { return tcp_ ? tcp_->porta() : 0; }
  std::uint16_t portaHttp() const { return http_ ? http_->porta() : 0; }
  const ContextoOuvinte& contexto() const { return contexto_; }
  std::size_t trabalhadores() const { return pool_.tamanho(); }

 private:
  OpcoesRede opcoes_;
  boost::asio::io_context io_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> trabalho_;
  WorkerPool pool_;
  ContextoOuvinte contexto_;
  std::unique_ptr<ServidorTcp> tcp_;
  std::unique_ptr<ServidorHttp> http_;
  std::vector<std::thread> threads_;
  bool encerrada_ = false;
};

}  // namespace kalmoro::host
