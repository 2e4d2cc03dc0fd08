/*
 * Opens, closes and filters the TCP acceptors that both listeners use.
 */
#include "host/ouvinte.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <future>

namespace kalmoro::host {

void AbreAceitador(boost::asio::ip::tcp::acceptor& aceitador, const OpcoesOuvinte& opcoes) {
  namespace ip = boost::asio::ip;
  // An empty address binds every IPv4 interface; invalid address text makes make_address throw.
  const auto endereco =
      opcoes.endereco.empty() ? ip::address(ip::address_v4::any()) : ip::make_address(opcoes.endereco);
  const ip::tcp::endpoint ponto(endereco, opcoes.porta);
  aceitador.open(ponto.protocol());
  // Must be set before bind to take effect.
  aceitador.set_option(ip::tcp::acceptor::reuse_address(true));
  aceitador.bind(ponto);
  aceitador.listen(boost::asio::socket_base::max_listen_connections);
}

void FechaAceitador(std::shared_ptr<boost::asio::ip::tcp::acceptor> aceitador) {
  auto fechado = std::make_shared<std::promise<void>>();
  auto pronto = fechado->get_future();
  // The close runs on the acceptor's own executor, the same one its pending accept uses; the
  // shared promise lets the handler outlive this function.
  boost::asio::post(aceitador->get_executor(), [aceitador, fechado] {
    boost::system::error_code ec;
    aceitador->close(ec);
    fechado->set_value();
  });
  // The I/O threads may already be gone (shutdown after a failure); then
  // the acceptor closes when its last handler is destroyed.
  pronto.wait_for(std::chrono::seconds(2));
}

bool AceitaPar(boost::asio::ip::tcp::socket& socket, ContextoOuvinte& contexto) {
  // With no networks configured every peer is accepted and the peer address is not even read.
  if (contexto.redes.vazia()) return true;
  boost::system::error_code ec;
  const auto par = socket.remote_endpoint(ec);
  // A peer whose address cannot be read is refused and counted like one outside the allowed
  // networks.
  if (!ec && contexto.redes.Permite(par.address())) return true;
  contexto.recusados.fetch_add(1);
  socket.close(ec);
  return false;
}

}  // namespace kalmoro::host
