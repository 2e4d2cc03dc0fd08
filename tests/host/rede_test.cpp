/*
 * Drives a Rede on loopback through real sockets. The fixture builds the options, opens both
 * listeners and then connects, speaking either length-prefixed TCP frames or HTTP/1.1 through
 * Beast. Each test checks the replies together with the counters Rede exposes through contexto():
 * chamadas for handled calls and recusados for refused peers. The RedesPermitidas test only parses
 * network lists and checks membership, with no socket.
 */
#include "host/rede.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <thread>

namespace kalmoro::host {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

class RedeTest : public ::testing::Test {
 protected:
  std::unique_ptr<Rede> Abre(const std::string& redes = "", std::size_t maximo = 1 << 20, int comunica = 0) {
    OpcoesRede o;
    o.endereco = "127.0.0.1";
    o.redes = RedesPermitidas::Interpreta(redes);
    o.trabalhadores = 2;
    o.tamanhoMaximo = maximo;
    o.paginaStatus = [] { return std::string("<html>estado</html>"); };
    // 300 ms is well under the 800 ms pause in SecondPairClosesIdleHttpConnections, so only the
    // pair that applies this limit closes the connection there.
    o.ociosoSegundoPar = std::chrono::milliseconds(300);
    auto rede = std::make_unique<Rede>(o);
    rede->AbreTcp(comunica, 0);
    rede->AbreHttp(comunica, 0);
    return rede;
  }

  // Blocking connect on the fixture's own io_context; no run() is needed because every later
  // socket call in these tests is synchronous.
  tcp::socket Conecta(std::uint16_t porta) {
    tcp::socket s(io_);
    s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), porta));
    return s;
  }

  // Puts the body's length in front as four big-endian bytes, which is the TCP framing. A 20-byte
  // body such as "RO107 qualquer coisa" gets 00 00 00 14 in front.
  static std::string Quadro(const std::string& corpo) {
    const auto n = static_cast<std::uint32_t>(corpo.size());
    std::string q{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                  static_cast<char>(n)};
    return q + corpo;
  }

  // Sends one HTTP/1.1 request with Host set and Content-Length filled by prepare_payload, then
  // blocks for the whole reply. buffer_ is a fixture member, so bytes read past one response stay
  // there for the next request on a kept-alive connection.
  http::response<http::string_body> Pede(tcp::socket& s, http::verb metodo, const std::string& alvo,
                                         const std::string& corpo = "") {
    http::request<http::string_body> req{metodo, alvo, 11};
    req.set(http::field::host, "127.0.0.1");
    req.body() = corpo;
    req.prepare_payload();
    http::write(s, req);
    http::response<http::string_body> res;
    http::read(s, buffer_, res);
    return res;
  }

  asio::io_context io_;
  boost::beast::flat_buffer buffer_;
};

// Three frames go out on one connection, and each reply is read fully, header then body, before
// the next frame is sent. The final count of 3 therefore shows the connection stayed open for all
// of them.
TEST_F(RedeTest, TcpAnswersEveryFrameOnTheSameConnection) {
  auto rede = Abre();
  auto s = Conecta(rede->portaTcp());
  for (int i = 0; i < 3; ++i) {
    asio::write(s, asio::buffer(Quadro("RO107 qualquer coisa")));
    unsigned char cab[4];
    asio::read(s, asio::buffer(cab));
    // Rebuilds the big-endian length; cab[0] is widened to size_t first so that the shift by 24
    // cannot overflow an int.
    const std::size_t n = (std::size_t{cab[0]} << 24) | (cab[1] << 16) | (cab[2] << 8) | cab[3];
    std::string corpo(n, '\0');
    if (n) asio::read(s, asio::buffer(corpo));
  }
  EXPECT_EQ(rede->contexto().chamadas.load(), 3u);
}

TEST_F(RedeTest, TcpFrameAboveTheLimitClosesTheConnection) {
  // The limit is 1024 bytes, but the header announces far more. The server has to drop the
  // connection on the header alone, before any body arrives, so no call is counted.
  auto rede = Abre("", 1024);
  auto s = Conecta(rede->portaTcp());
  const std::string cab = {'\x00', '\x10', '\x00', '\x00'};  // 1 MiB announced
  asio::write(s, asio::buffer(cab));
  char c;
  boost::system::error_code ec;
  // The error_code overload reports a closed connection as eof instead of throwing.
  asio::read(s, asio::buffer(&c, 1), ec);
  EXPECT_EQ(ec, asio::error::eof);
  EXPECT_EQ(rede->contexto().chamadas.load(), 0u);
}

// Path matching ignores case and any query string. POST /bin gets the binary reply and GET / gets
// the status page. Anything else, including GET on /bin and a longer path that starts with /bin,
// gets a plain-text 404.
TEST_F(RedeTest, HttpRoutes) {
  auto rede = Abre();
  auto s = Conecta(rede->portaHttp());
  struct Caso {
    http::verb metodo;
    std::string alvo;
    unsigned status;
    std::string tipo;
  };
  // All on one kept-alive connection.
  const std::vector<Caso> casos = {
      {http::verb::post, "/bin", 200, "application/octet-stream"},
      {http::verb::post, "/BIN?1702312345678", 200, "application/octet-stream"},
      {http::verb::post, "/Bin", 200, "application/octet-stream"},
      {http::verb::get, "/", 200, "text/html; charset=utf-8"},
      {http::verb::get, "/?x=1", 200, "text/html; charset=utf-8"},
      {http::verb::get, "/bin", 404, "text/plain; charset=utf-8"},
      {http::verb::post, "/binario", 404, "text/plain; charset=utf-8"},
      {http::verb::get, "/outra", 404, "text/plain; charset=utf-8"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.alvo);
    // POSTs carry a short body and GETs carry none; only status and content type are checked, not
    // the binary reply itself.
    const auto res = Pede(s, c.metodo, c.alvo, c.metodo == http::verb::post ? "RO107" : "");
    EXPECT_EQ(res.result_int(), c.status);
    EXPECT_EQ(res[http::field::content_type], c.tipo);
    // rfind with position 0 is a prefix test, so only the HTML cases have their body compared with
    // the page set in Abre.
    if (c.tipo.rfind("text/html", 0) == 0) EXPECT_EQ(res.body(), "<html>estado</html>");
  }
}

// A 4096-byte body against the 1024 limit is refused with 413. keep_alive false tells the client
// that the server closes the connection after this reply.
TEST_F(RedeTest, HttpBodyAboveTheLimitIsRefused) {
  auto rede = Abre("", 1024);
  auto s = Conecta(rede->portaHttp());
  const auto res = Pede(s, http::verb::post, "/bin", std::string(4096, 'x'));
  EXPECT_EQ(res.result_int(), 413u);
  EXPECT_FALSE(res.keep_alive());
}

TEST_F(RedeTest, PeersOutsideTheAllowedNetworksAreClosedAndCounted) {
  auto rede = Abre("10.0.0.0/8, ::1/128");
  for (std::uint16_t porta : {rede->portaTcp(), rede->portaHttp()}) {
    auto s = Conecta(porta);
    char c;
    boost::system::error_code ec;
    asio::read(s, asio::buffer(&c, 1), ec);
    EXPECT_TRUE(ec == asio::error::eof || ec == asio::error::connection_reset) << ec.message();
  }
  // There is one refusal per listener, two in all. A second server whose list covers loopback then
  // answers normally and counts none.
  EXPECT_EQ(rede->contexto().recusados.load(), 2u);

  auto permitida = Abre("127.0.0.0/8");
  auto s = Conecta(permitida->portaHttp());
  EXPECT_EQ(Pede(s, http::verb::get, "/").result_int(), 200u);
  EXPECT_EQ(permitida->contexto().recusados.load(), 0u);
}

// The second pair closes an idle HTTP connection; the first keeps it.
TEST_F(RedeTest, SecondPairClosesIdleHttpConnections) {
  // comunica 0 and 1 select the first and the second pair. Only with 1 must the second request
  // fail after the 800 ms pause, whether the failure comes at the write or at the read.
  for (int comunica : {0, 1}) {
    SCOPED_TRACE(comunica);
    auto rede = Abre("", 1 << 20, comunica);
    auto s = Conecta(rede->portaHttp());
    EXPECT_EQ(Pede(s, http::verb::get, "/").result_int(), 200u);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    http::request<http::empty_body> req{http::verb::get, "/", 11};
    req.set(http::field::host, "127.0.0.1");
    boost::system::error_code ec;
    http::write(s, req, ec);
    http::response<http::string_body> res;
    // The read is skipped if the write already failed, so ec holds the first error.
    if (!ec) http::read(s, buffer_, res, ec);
    EXPECT_EQ(static_cast<bool>(ec), comunica == 1) << ec.message();
  }
}

TEST_F(RedeTest, ClosedListenersRefuseNewConnections) {
  auto rede = Abre();
  const auto porta = rede->portaTcp();
  // Encerra with a five-second limit must report success, and afterwards the same port refuses a
  // new connection.
  ASSERT_TRUE(rede->Encerra(std::chrono::seconds(5)));
  tcp::socket s(io_);
  boost::system::error_code ec;
  s.connect(tcp::endpoint(asio::ip::address_v4::loopback(), porta), ec);
  EXPECT_TRUE(ec);
}

TEST(RedesPermitidas, Matching) {
  const auto redes = RedesPermitidas::Interpreta(" 10.0.0.0/8 ,192.168.1.7, 2001:db8::/32,");
  const std::vector<std::pair<std::string, bool>> casos = {
      {"10.1.2.3", true},    {"11.0.0.1", false},    {"192.168.1.7", true},     {"192.168.1.8", false},
      {"2001:db8::1", true}, {"2001:db9::1", false}, {"::ffff:10.9.9.9", true}, {"::ffff:127.0.0.1", false},
  };
  for (const auto& [ip, permitido] : casos) {
    EXPECT_EQ(redes.Permite(asio::ip::make_address(ip)), permitido) << ip;
  }
  // An empty list allows any address.
  EXPECT_TRUE(RedesPermitidas::Interpreta("").Permite(asio::ip::make_address("8.8.8.8")));
  // All of these throw invalid_argument: a prefix above 32 for IPv4 or above 128 for IPv6, an
  // empty or negative prefix, and text that is not an address.
  for (const char* ruim : {"10.0.0.0/33", "abc", "10.0.0.0/", "::1/129", "10.0.0.0/-1"}) {
    EXPECT_THROW(RedesPermitidas::Interpreta(ruim), std::invalid_argument) << ruim;
  }
}

}  // namespace
}  // namespace kalmoro::host
