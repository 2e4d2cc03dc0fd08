/*
 * Serves the framed protocol with one SessaoTcp per accepted connection, kept alive only by the
 * shared_ptr that each pending handler captures; when a read or write fails, nothing re-arms and
 * the session and its socket go away. A session reads four header bytes, then the body, hands the
 * body to the worker pool, posts the answer back to the connection's strand, writes it and reads
 * the next header. emAndamento counts a call from submission until its answer is written; chamadas
 * counts answers sent.
 */
#include "host/tcp_server.h"

#include <array>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include "services/dispatch.h"

namespace kalmoro::host {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

class SessaoTcp : public std::enable_shared_from_this<SessaoTcp> {
 public:
  SessaoTcp(tcp::socket socket, ContextoOuvinte& contexto)
      : socket_(std::move(socket)), contexto_(contexto) {}

  void LeCabecalho() {
    asio::async_read(socket_, asio::buffer(cabecalho_),
                     [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                       if (!ec) self->LeCorpo();
                     });
  }

 private:
  void LeCorpo() {
    // The four header bytes form a big-endian length: 00 00 01 00 gives 256.
    const std::size_t tamanho = (std::size_t{cabecalho_[0]} << 24) | (std::size_t{cabecalho_[1]} << 16) |
                                (std::size_t{cabecalho_[2]} << 8) | std::size_t{cabecalho_[3]};
    if (tamanho > contexto_.tamanhoMaximo) {
      boost::system::error_code ec;
      socket_.close(ec);
      return;
    }
    corpo_.assign(tamanho, '\0');
    asio::async_read(socket_, asio::buffer(corpo_),
                     [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                       if (!ec) self->Executa();
                     });
  }

  void Executa() {
    contexto_.emAndamento.fetch_add(1);
    auto self = shared_from_this();
    // The job runs on a pool thread, off the strand; it reads corpo_, which nothing touches again
    // until the answer is written and the next frame is read.
    const bool aceito = contexto_.pool->Submete([self] {
      std::string resposta = services::ProcessaMensagemBinaria(self->corpo_, services::Transporte{false});
      // Posting to the socket's executor, the strand it was accepted on, puts the write back on
      // the I/O side, serialised with the session's other handlers.
      asio::post(self->socket_.get_executor(),
                 [self, resposta = std::move(resposta)]() mutable { self->Escreve(std::move(resposta)); });
    });
    if (!aceito) {  // shutting down
      contexto_.emAndamento.fetch_sub(1);
      boost::system::error_code ec;
      socket_.close(ec);
    }
  }

  void Escreve(std::string resposta) {
    contexto_.chamadas.fetch_add(1);
    const auto n = static_cast<std::uint32_t>(resposta.size());
    saida_.clear();
    saida_.reserve(resposta.size() + 4);
    saida_ += static_cast<char>(n >> 24);
    saida_ += static_cast<char>(n >> 16);
    saida_ += static_cast<char>(n >> 8);
    saida_ += static_cast<char>(n);
    saida_ += resposta;
    asio::async_write(socket_, asio::buffer(saida_),
                      [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                        // Decremented on success and failure alike, so the count falls back even
                        // when the peer has gone.
                        self->contexto_.emAndamento.fetch_sub(1);
                        if (!ec) self->LeCabecalho();
                      });
  }

  tcp::socket socket_;
  ContextoOuvinte& contexto_;
  std::array<unsigned char, 4> cabecalho_{};
  std::string corpo_;
  std::string saida_;
};

// Accepts until the acceptor is closed; each connection gets a strand of
// its own so that calls on different connections run in parallel.
void Aceita(std::shared_ptr<tcp::acceptor> aceitador, asio::io_context& io, ContextoOuvinte& contexto) {
  aceitador->async_accept(asio::make_strand(io),
                          [aceitador, &io, &contexto](boost::system::error_code ec, tcp::socket socket) {
                            // Closing the acceptor cancels the pending accept, and this ends the
                            // loop.
                            if (ec == asio::error::operation_aborted || !aceitador->is_open()) return;
                            if (!ec && AceitaPar(socket, contexto)) {
                              // A failure to turn off Nagle is ignored; the connection is served
                              // anyway.
                              socket.set_option(tcp::no_delay(true), ec);
                              std::make_shared<SessaoTcp>(std::move(socket), contexto)->LeCabecalho();
                            }
                            // Re-armed after every other outcome, including accept errors and
                            // refused peers.
                            Aceita(aceitador, io, contexto);
                          });
}

}  // namespace

ServidorTcp::ServidorTcp(asio::io_context& io, ContextoOuvinte& contexto, OpcoesOuvinte opcoes)
    : io_(io), contexto_(contexto), opcoes_(std::move(opcoes)) {}

ServidorTcp::~ServidorTcp() {
  Fecha();
}

void ServidorTcp::Abre() {
  auto aceitador = std::make_shared<tcp::acceptor>(asio::make_strand(io_));
  AbreAceitador(*aceitador, opcoes_);
  aceitador_ = aceitador;
  // Read back from the bound socket, so that opening on port 0 reports the port the system chose.
  porta_ = aceitador->local_endpoint().port();
  Aceita(aceitador, io_, contexto_);
}

void ServidorTcp::Fecha() {
  if (!aceitador_) return;
  FechaAceitador(std::move(aceitador_));
  aceitador_.reset();
}

}  // namespace kalmoro::host
