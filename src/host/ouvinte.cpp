#include "host/ouvinte.h"

#include <boost/asio/ip/address.hpp>

namespace kalmoro::host {

void AbreAceitador(boost::asio::ip::tcp::acceptor& aceitador, const OpcoesOuvinte& opcoes) {
  namespace ip = boost::asio::ip;
  const auto endereco =
      opcoes.endereco.empty() ? ip::address(ip::address_v4::any()) : ip::make_address(opcoes.endereco);
  const ip::tcp::endpoint ponto(endereco, opcoes.porta);
  aceitador.open(ponto.protocol());
  aceitador.set_option(ip::tcp::acceptor::reuse_address(true));
  aceitador.bind(ponto);
  aceitador.listen(boost::asio::socket_base::max_listen_connections);
}

bool AceitaPar(boost::asio::ip::tcp::socket& socket, ContextoOuvinte& contexto) {
  if (contexto.redes.vazia()) return true;
  boost::system::error_code ec;
  const auto par = socket.remote_endpoint(ec);
  if (!ec && contexto.redes.Permite(par.address())) return true;
  contexto.recusados.fetch_add(1);
  socket.close(ec);
  return false;
}

}  // namespace kalmoro::host
