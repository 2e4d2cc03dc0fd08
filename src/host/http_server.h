#pragma once
// The HTTP listener. POST to path "bin" (any letter case, query string
// ignored) carries one binary message in the body and answers 200 with
// application/octet-stream; GET / answers the status page; anything else is
// 404. Connections are kept alive as the client asks; a body above the
// largest message allowed is refused with 413 and the connection closed.
// The call itself runs on the worker pool.
//
// Abre and Fecha are called from one thread (the main thread); connections
// live on the I/O threads of the io_context.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>

#include "host/ouvinte.h"

namespace kalmoro::host {

class ServidorHttp {
 public:
  ServidorHttp(boost::asio::io_context& io, ContextoOuvinte& contexto, OpcoesOuvinte opcoes);
  ~ServidorHttp();

  // Binds and starts accepting. Throws boost::system::system_error.
  void Abre();
  // Stops accepting; open connections finish their current request.
  void Fecha();
  std::uint16_t porta() const { return porta_; }

 private:
  boost::asio::io_context& io_;
  ContextoOuvinte& contexto_;
  OpcoesOuvinte opcoes_;
  std::shared_ptr<boost::asio::ip::tcp::acceptor> aceitador_;
  std::uint16_t porta_ = 0;
};

}  // namespace kalmoro::host
