#pragma once
// The plain TCP listener: every connection carries binary messages, each
// framed by its length as a 32-bit big-endian count. A connection loops
// read frame -> run the call on the worker pool -> write the framed answer,
// until the peer closes. A frame longer than the largest message allowed
// closes the connection before anything is allocated. Nagle's algorithm is
// off. Answers are never compressed on this transport.
//
// Abre and Fecha are called from one thread (the main thread); connections
// live on the I/O threads of the io_context.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>

#include "host/ouvinte.h"

namespace kalmoro::host {

class ServidorTcp {
 public:
  ServidorTcp(boost::asio::io_context& io, ContextoOuvinte& contexto, OpcoesOuvinte opcoes);
  ~ServidorTcp();

  // Binds and starts accepting. Throws boost::system::system_error.
  void Abre();
  // Stops accepting; open connections finish their current call.
  void Fecha();
  // The port it listens on (useful when it was opened on port 0).
  std::uint16_t porta() const { return porta_; }

 private:
  boost::asio::io_context& io_;
  ContextoOuvinte& contexto_;
  OpcoesOuvinte opcoes_;
  std::shared_ptr<boost::asio::ip::tcp::acceptor> aceitador_;
  std::uint16_t porta_ = 0;
};

}  // namespace kalmoro::host
