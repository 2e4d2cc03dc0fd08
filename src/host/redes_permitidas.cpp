/*
 * Parses the allowed-networks list into address bytes plus a prefix length, and tests a peer
 * address against them bit by bit. Interpreta splits on commas, trims each item and throws on the
 * first one that is not an address or has a bad prefix. Permite turns IPv4-mapped IPv6 peers back
 * into IPv4, then compares only against networks of the same family.
 */
#include "host/redes_permitidas.h"

#include <stdexcept>

namespace kalmoro::host {
namespace {

// Trims spaces and tabs only; an all-blank string becomes empty.
std::string Apara(const std::string& s) {
  const auto ini = s.find_first_not_of(" \t");
  if (ini == std::string::npos) return "";
  return s.substr(ini, s.find_last_not_of(" \t") - ini + 1);
}

// Compares whole bytes first, then the top bits of the next byte. Example: bits 20 gives two full
// bytes, then mask 0xFF << 4 = 0xF0 on the third byte.
bool PrefixoIgual(const unsigned char* a, const unsigned char* b, int bits) {
  int i = 0;
  for (; bits >= 8; bits -= 8, ++i) {
    if (a[i] != b[i]) return false;
  }
  if (bits == 0) return true;
  const unsigned char mascara = static_cast<unsigned char>(0xFF << (8 - bits));
  return (a[i] & mascara) == (b[i] & mascara);
}

}  // namespace

RedesPermitidas RedesPermitidas::Interpreta(const std::string& lista) {
  RedesPermitidas r;
  size_t ini = 0;
  // The <= lets an empty list or a trailing comma produce a last, empty item, which is skipped
  // below.
  while (ini <= lista.size()) {
    size_t fim = lista.find(',', ini);
    if (fim == std::string::npos) fim = lista.size();
    const std::string item = Apara(lista.substr(ini, fim - ini));
    ini = fim + 1;
    if (item.empty()) continue;

    const auto barra = item.find('/');
    const std::string endereco = item.substr(0, barra);
    boost::system::error_code ec;
    const auto ip = boost::asio::ip::make_address(endereco, ec);
    if (ec) throw std::invalid_argument("rede inválida: \"" + item + "\"");
    Rede rede;
    rede.v6 = ip.is_v6();
    const int maximo = rede.v6 ? 128 : 32;
    // Without a slash the item is a single host: the full 32 or 128 bits.
    rede.prefixo = maximo;
    if (barra != std::string::npos) {
      const std::string p = item.substr(barra + 1);
      // The three-digit limit keeps stoi from overflowing; "/33" on IPv4 is rejected, while "/0"
      // matches every peer of that family.
      if (p.empty() || p.size() > 3 || p.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(p) > maximo) {
        throw std::invalid_argument("prefixo inválido na rede \"" + item + "\"");
      }
      rede.prefixo = std::stoi(p);
    }
    if (rede.v6) {
      rede.bytes = ip.to_v6().to_bytes();
    } else {
      const auto b = ip.to_v4().to_bytes();
      // An IPv4 network fills only the first 4 of the 16 bytes; PrefixoIgual never reads past its
      // prefix.
      std::copy(b.begin(), b.end(), rede.bytes.begin());
    }
    r.redes_.push_back(rede);
  }
  return r;
}

bool RedesPermitidas::Permite(const boost::asio::ip::address& peer) const {
  // An empty list allows every peer.
  if (redes_.empty()) return true;
  auto ip = peer;
  if (ip.is_v6() && ip.to_v6().is_v4_mapped()) {
    ip = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, ip.to_v6());
  }
  for (const auto& rede : redes_) {
    if (rede.v6 != ip.is_v6()) continue;
    if (rede.v6) {
      const auto b = ip.to_v6().to_bytes();
      if (PrefixoIgual(b.data(), rede.bytes.data(), rede.prefixo)) return true;
    } else {
      const auto b = ip.to_v4().to_bytes();
      if (PrefixoIgual(b.data(), rede.bytes.data(), rede.prefixo)) return true;
    }
  }
  return false;
}

}  // namespace kalmoro::host
