/*
 * Serves HTTP on one listening port: an accept loop hands each allowed peer a SessaoHttp, which
 * reads one request, sends a valid POST /bin or GET / to the worker pool, and writes the answer
 * back on its own strand. After the write it reads the next request or closes the connection. Each
 * async step holds a shared_ptr to the session, so the session lives exactly as long as its
 * pending operations. The shared ContextoOuvinte supplies the pool, the body limit and the status
 * page, and its counters track calls in progress and calls answered.
 */
#include "host/http_server.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>

#include "kalmoro/version.h"
#include "services/dispatch.h"

namespace kalmoro::host {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;

// The query string is cut off before comparing, so "/BIN?x=1" matches while "/bin/" does not.
bool CaminhoBin(beast::string_view alvo) {
  const auto interrogacao = alvo.find('?');
  const auto caminho = alvo.substr(0, interrogacao);
  return beast::iequals(caminho, "/bin");
}

beast::string_view Caminho(beast::string_view alvo) {
  return alvo.substr(0, alvo.find('?'));
}

class SessaoHttp : public std::enable_shared_from_this<SessaoHttp> {
 public:
  SessaoHttp(tcp::socket socket, ContextoOuvinte& contexto, const OpcoesOuvinte& opcoes)
      : stream_(std::move(socket)), contexto_(contexto), opcoes_(opcoes) {}

  void Le() {
    // A request_parser handles one message only, so a new one is built for every request on a
    // kept-alive connection.
    parser_.emplace();
    parser_->body_limit(contexto_.tamanhoMaximo);
    // The idle limit covers only the wait for the next request; zero means the read never times
    // out.
    if (opcoes_.ocioso.count() > 0) {
      stream_.expires_after(opcoes_.ocioso);
    } else {
      stream_.expires_never();
    }
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->AoLer(ec); });
  }

 private:
  void AoLer(beast::error_code ec) {
    // The 413 answer is fixed to HTTP/1.1 without keep-alive, so Envia closes the connection after
    // writing it.
    if (ec == http::error::body_limit) {
      auto res = Resposta(http::status::payload_too_large, "text/plain; charset=utf-8",
                          "Mensagem maior que o limite do servidor.\n", 11, false);
      Envia(std::move(res));
      return;
    }
    // Any other read error, an idle timeout or the peer closing included, ends the connection
    // without an answer.
    if (ec) {
      Fecha();
      return;
    }
    // The timer is cleared so that time spent in the worker pool is not counted against the idle
    // limit.
    stream_.expires_never();
    auto req = parser_->release();
    const unsigned versao = req.version();
    const bool manter = req.keep_alive();

    const bool bin = req.method() == http::verb::post && CaminhoBin(req.target());
    // The status path must be exactly "/", with case counting; a wrong method on a known path,
    // such as GET /bin, also falls to 404.
    const bool status = req.method() == http::verb::get && Caminho(req.target()) == "/";
    if (!bin && !status) {
      Envia(Resposta(http::status::not_found, "text/plain; charset=utf-8", "Not Found\n", versao, manter));
      return;
    }

    // Counted before submitting; the count is taken back either in the posted completion or just
    // below when the pool refuses the task.
    contexto_.emAndamento.fetch_add(1);
    auto self = shared_from_this();
    auto corpo = std::make_shared<std::string>(std::move(req.body()));
    const bool aceito = contexto_.pool->Submete([self, corpo, bin, versao, manter] {
      http::response<http::string_body> res;
      if (bin) {
        services::Transporte transporte;
        transporte.compressaoPermitida = self->opcoes_.compressaoPermitida;
        res = Resposta(http::status::ok, "application/octet-stream",
                       services::ProcessaMensagemBinaria(*corpo, transporte), versao, manter);
      } else {
        // When no page callback is set the answer is still 200, with an empty body.
        std::string pagina = self->contexto_.paginaStatus ? self->contexto_.paginaStatus() : std::string();
        res = Resposta(http::status::ok, "text/html; charset=utf-8", std::move(pagina), versao, manter);
      }
      // The answer is built on a worker thread and posted back to the connection's strand, so the
      // counters and the write run there.
      asio::post(self->stream_.get_executor(), [self, res = std::move(res)]() mutable {
        self->contexto_.chamadas.fetch_add(1);
        self->contexto_.emAndamento.fetch_sub(1);
        self->Envia(std::move(res));
      });
    });
    if (!aceito) {  // shutting down
      contexto_.emAndamento.fetch_sub(1);
      Fecha();
    }
  }

  static http::response<http::string_body> Resposta(http::status estado, const char* tipo, std::string corpo,
                                                    unsigned versao, bool manter) {
    http::response<http::string_body> res{estado, versao};
    res.set(http::field::server, "Kalmoro/" KALMORO_VERSION_TEXT);
    res.set(http::field::content_type, tipo);
    res.keep_alive(manter);
    res.body() = std::move(corpo);
    res.prepare_payload();
    return res;
  }

  void Envia(http::response<http::string_body> res) {
    // The response is stored in the session because async_write needs it to stay alive until the
    // write completes.
    resposta_ = std::make_shared<http::response<http::string_body>>(std::move(res));
    http::async_write(stream_, *resposta_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec || !self->resposta_->keep_alive()) {
        self->Fecha();
        return;
      }
      self->Le();
    });
  }

  void Fecha() {
    beast::error_code ec;
    // Errors from shutdown and close are collected in ec and dropped, so closing an already closed
    // socket is harmless.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.socket().close(ec);
  }

  beast::tcp_stream stream_;
  ContextoOuvinte& contexto_;
  OpcoesOuvinte opcoes_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<http::response<http::string_body>> resposta_;
};

void Aceita(std::shared_ptr<tcp::acceptor> aceitador, asio::io_context& io, ContextoOuvinte& contexto,
            std::shared_ptr<const OpcoesOuvinte> opcoes) {
  // Each connection gets its own strand, so that connection's handlers never run at the same time.
  aceitador->async_accept(asio::make_strand(io),
                          [aceitador, &io, &contexto, opcoes](beast::error_code ec, tcp::socket socket) {
                            // An aborted accept or a closed acceptor ends the loop; any other
                            // error skips that socket and re-arms the accept.
                            if (ec == asio::error::operation_aborted || !aceitador->is_open()) return;
                            if (!ec && AceitaPar(socket, contexto)) {
                              std::make_shared<SessaoHttp>(std::move(socket), contexto, *opcoes)->Le();
                            }
                            Aceita(aceitador, io, contexto, opcoes);
                          });
}

}  // namespace

ServidorHttp::ServidorHttp(asio::io_context& io, ContextoOuvinte& contexto, OpcoesOuvinte opcoes)
    : io_(io), contexto_(contexto), opcoes_(std::move(opcoes)) {}

ServidorHttp::~ServidorHttp() {
  Fecha();
}

void ServidorHttp::Abre() {
  // aceitador_ is set only after AbreAceitador succeeds, so a failed bind leaves Fecha with
  // nothing to do.
  auto aceitador = std::make_shared<tcp::acceptor>(asio::make_strand(io_));
  AbreAceitador(*aceitador, opcoes_);
  aceitador_ = aceitador;
  // Read from the bound socket, so asking for port 0 reports the port the system picked.
  porta_ = aceitador->local_endpoint().port();
  Aceita(aceitador, io_, contexto_, std::make_shared<const OpcoesOuvinte>(opcoes_));
}

// Calling this twice, or before Abre, is a no-op because aceitador_ is empty then.
void ServidorHttp::Fecha() {
  if (!aceitador_) return;
  FechaAceitador(std::move(aceitador_));
  aceitador_.reset();
}

}  // namespace kalmoro::host
