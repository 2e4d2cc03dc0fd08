// The client against the real listeners (in-process, on free loopback
// ports): a call over each transport, "/bin" in any letter case, an
// exception answer, keep-alive across calls, and timeouts.
#include "services/cliente/cliente.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <thread>

#include "host/http_server.h"
#include "host/tcp_server.h"
#include "services/dispatch.h"

namespace kalmoro::services {
namespace {

// Starts the HTTP and TCP listeners on 127.0.0.1. They share one listener context, whose requests
// run on a two-worker pool. The io_context runs on its own thread, and the tests read each
// listener's port from porta().
class ServidoresLocais : public testing::Test {
 protected:
  void SetUp() override {
    RegistraServicos();
    contexto_.pool = &pool_;
    host::OpcoesOuvinte opcoes;
    opcoes.endereco = "127.0.0.1";
    http_ = std::make_unique<host::ServidorHttp>(io_, contexto_, opcoes);
    tcp_ = std::make_unique<host::ServidorTcp>(io_, contexto_, opcoes);
    http_->Abre();
    tcp_->Abre();
    // The work guard keeps io_.run() from returning while no handler is queued, which would end
    // the thread before any client connects.
    trabalho_.emplace(io_.get_executor());
    io_thread_ = std::thread([this] { io_.run(); });
  }
  // Listeners close first and the guard is released before the stop. The io thread is joined
  // before the pool is shut down, with a five-second limit.
  void TearDown() override {
    http_->Fecha();
    tcp_->Fecha();
    trabalho_.reset();
    io_.stop();
    io_thread_.join();
    pool_.Encerra(std::chrono::seconds(5));
  }

  boost::asio::io_context io_;
  host::WorkerPool pool_{2};
  host::ContextoOuvinte contexto_;
  std::unique_ptr<host::ServidorHttp> http_;
  std::unique_ptr<host::ServidorTcp> tcp_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> trabalho_;
  std::thread io_thread_;
};

// Each client makes three calls on one object, so a transport that dropped the connection between
// calls would show up here. Soma(i, 10) must return i + 10.
TEST_F(ServidoresLocais, SomaPorHttpETcp) {
  auto http = ClienteBin::Http("127.0.0.1", http_->porta());
  auto tcp = ClienteBin::Tcp("127.0.0.1", tcp_->porta());
  for (ClienteBin* c : {http.get(), tcp.get()}) {
    for (int i = 0; i < 3; ++i) {  // the same connection serves several calls
      Resposta r = c->Chama("PesquisaService", "Soma", {std::int32_t{i}, std::int32_t{10}});
      ASSERT_FALSE(r.excecao) << r.texto;
      EXPECT_EQ(r.resultado, wire::Valor(std::int32_t{i + 10}));
    }
  }
}

TEST_F(ServidoresLocais, CaminhoBinEmQualquerCaixaEEnderecoTextual) {
  // "/bin" is accepted in any letter case and with a query string after it. "/soap2" makes the
  // client throw ErroCliente rather than return an exception answer.
  for (std::string caminho : {"/bin", "/BIN", "/Bin?123456"}) {
    auto c = ClienteBin::ParaEndereco("http://127.0.0.1:" + std::to_string(http_->porta()) + caminho);
    Resposta r = c->Chama("Web_Consulta", "BuildServidor", {});
    ASSERT_FALSE(r.excecao) << caminho << ": " << r.texto;
  }
  auto outro = ClienteBin::ParaEndereco("http://127.0.0.1:" + std::to_string(http_->porta()) + "/soap2");
  EXPECT_THROW(outro->Chama("Portal", "Hello", {}), ErroCliente);
  auto tcp = ClienteBin::ParaEndereco("tcp://127.0.0.1:" + std::to_string(tcp_->porta()));
  EXPECT_FALSE(tcp->Chama("Portal", "Hello", {}).excecao);
}

// A server-side failure reaches the client as a Resposta with excecao set and the message in
// texto. Nothing is thrown on the client.
TEST_F(ServidoresLocais, ExcecaoChegaComoRespostaDeExcecao) {
  auto c = ClienteBin::Http("127.0.0.1", http_->porta());
  Resposta r = c->Chama("Busca", "BuscaRapida", {});
  EXPECT_TRUE(r.excecao);
  EXPECT_EQ(r.texto, "Operação Busca.BuscaRapida ainda não disponível");
}

TEST(Cliente, ConexaoRecusadaETempoEsgotado) {
  // A port nobody listens on: bind one and close it again.
  boost::asio::io_context io;
  // Binding port 0 takes a free port from the system. Closing it right away leaves a port where
  // the connection is refused.
  boost::asio::ip::tcp::acceptor livre(io, {boost::asio::ip::address_v4::loopback(), 0});
  auto porta = livre.local_endpoint().port();
  livre.close();
  EXPECT_THROW(ClienteBin::Tcp("127.0.0.1", porta)->Chama("Portal", "Hello", {}), ErroCliente);

  // A listener that accepts and never answers.
  boost::asio::ip::tcp::acceptor mudo(io, {boost::asio::ip::address_v4::loopback(), 0});
  OpcoesCliente opcoes;
  opcoes.timeout = std::chrono::milliseconds(200);
  auto c = ClienteBin::Tcp("127.0.0.1", mudo.local_endpoint().port(), opcoes);
  auto inicio = std::chrono::steady_clock::now();
  try {
    c->Chama("Portal", "Hello", {});
    FAIL() << "devia esgotar o tempo";
  } catch (const ErroCliente& e) {
    EXPECT_NE(std::string(e.what()).find("tempo esgotado"), std::string::npos) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
}

TEST(Cliente, EnderecosInvalidos) {
  // Rejected, in order: no scheme, no port, port 0, a non-numeric port, and an unknown scheme.
  for (const char* e : {"127.0.0.1:80", "http://semporta/bin", "tcp://h:0", "tcp://h:abc", "ftp://h:1"}) {
    EXPECT_THROW(ClienteBin::ParaEndereco(e), ErroCliente) << e;
  }
}

}  // namespace
}  // namespace kalmoro::services
