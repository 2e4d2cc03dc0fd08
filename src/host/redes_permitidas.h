#pragma once
// The client networks allowed to connect to the listeners ("RedesPermitidas"
// setting): a comma-separated list of IPv4 or IPv6 networks in CIDR form
// ("10.0.0.0/8, 192.168.1.0/24, ::1/128"); a bare address is a network of one.
// An empty list allows every peer. IPv4 peers that reach an IPv6 socket as
// mapped addresses are matched against the IPv4 networks. Immutable after
// construction, so safe to share between threads.
#include <boost/asio/ip/address.hpp>
#include <string>
#include <vector>

namespace kalmoro::host {

class RedesPermitidas {
 public:
  RedesPermitidas() = default;

  // Throws std::invalid_argument naming the item that is not a network.
  static RedesPermitidas Interpreta(const std::string& lista);

  bool Permite(const boost::asio::ip::address& peer) const;
  bool vazia() const { return redes_.empty(); }

 private:
  struct Rede {
    bool v6 = false;
    std::array<unsigned char, 16> bytes{};
    int prefixo = 0;
  };
  std::vector<Rede> redes_;
};

}  // namespace kalmoro::host
