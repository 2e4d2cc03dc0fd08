#pragma once
// What the two listeners (plain TCP and HTTP) share: where to listen, how
// long an idle connection may stay, whether answers may be compressed, and
// the context every connection uses (worker pool, allowed networks, the
// counters shown on the status page). The context outlives every listener
// and connection; its counters are atomic.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/redes_permitidas.h"
#include "host/worker_pool.h"

namespace kalmoro::host {

struct OpcoesOuvinte {
  std::string endereco;  // empty: every IPv4 interface
  std::uint16_t porta = 0;
  std::chrono::milliseconds ocioso{0};  // 0: no idle limit
  bool compressaoPermitida = false;
};

struct ContextoOuvinte {
  WorkerPool* pool = nullptr;
  RedesPermitidas redes;
  std::size_t tamanhoMaximo = 64u * 1024u * 1024u;
  std::function<std::string()> paginaStatus;  // body of GET / on HTTP

  std::atomic<std::uint64_t> recusados{0};  // peers outside the allowed networks
  std::atomic<std::uint64_t> chamadas{0};   // calls answered
  std::atomic<int> emAndamento{0};          // calls read but not yet answered
};

// Opens an acceptor on `opcoes` (address reuse on, as a restarted server
// expects). Throws boost::system::system_error with the system's message.
void AbreAceitador(boost::asio::ip::tcp::acceptor& aceitador, const OpcoesOuvinte& opcoes);

// Closes an acceptor on its own strand and waits (briefly) until it is
// closed, so that the port refuses connections when this returns.
void FechaAceitador(std::shared_ptr<boost::asio::ip::tcp::acceptor> aceitador);

// True when the peer may stay; otherwise closes the socket and counts it.
bool AceitaPar(boost::asio::ip::tcp::socket& socket, ContextoOuvinte& contexto);

}  // namespace kalmoro::host
