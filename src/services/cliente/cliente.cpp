/*
 * Implements the blocking binary client on Boost.Asio and Beast. Each step starts one asynchronous
 * operation on a private io_context and then runs that context to completion, so calls behave
 * synchronously while each step still gets its own deadline from beast::tcp_stream. The factories
 * fill an Impl with the host, the port as text and the path. Troca opens the connection lazily,
 * sends either an HTTP POST or a length-framed TCP message, and keeps the stream for the next
 * call. Chama wraps Troca with request encoding and answer decoding.
 */
#include "services/cliente/cliente.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>

namespace kalmoro::services {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Tcp_ = asio::ip::tcp;

struct ClienteBin::Impl {
  bool http = true;
  std::string host;
  std::string porta;
  std::string caminho;
  // Both defaults are overwritten by the ClienteBin constructor from OpcoesCliente.
  std::chrono::milliseconds timeout{30000};
  std::size_t limite = 0;

  asio::io_context ioc;
  // Empty means there is no open connection. Conecta fills it and any failed step resets it, which
  // is how the next Troca knows it must reconnect.
  std::optional<beast::tcp_stream> stream;
  beast::flat_buffer buffer;

  // Runs the handlers queued on ioc until none is left; restart is needed because run leaves the
  // context stopped after the previous step. The handlers write ec by reference, so ec holds the
  // step's result only after run returns. A deadline set by expires_after shows up as
  // beast::error::timeout.
  void Roda(beast::error_code& ec, const char* etapa) {
    ioc.restart();
    ioc.run();
    if (ec) {
      // Dropping the stream closes the socket, so a half-done exchange is never reused.
      stream.reset();
      throw ErroCliente(std::string(etapa) + " " + host + ":" + porta + ": " +
                        (ec == beast::error::timeout ? std::string("tempo esgotado") : ec.message()));
    }
  }

  void Conecta() {
    if (stream) return;
    Tcp_::resolver resolver(ioc);
    beast::error_code ec;
    // Name resolution is synchronous and has no deadline; only the connect below is bound by
    // timeout.
    auto destinos = resolver.resolve(host, porta, ec);
    if (ec) throw ErroCliente("endereço " + host + ":" + porta + ": " + ec.message());
    stream.emplace(ioc);
    stream->expires_after(timeout);
    stream->async_connect(destinos, [&](beast::error_code e, const Tcp_::endpoint&) { ec = e; });
    Roda(ec, "conexão a");
    // Leftover bytes from an earlier connection must not be parsed as the start of this
    // connection's answer.
    buffer.clear();
  }

  std::string TrocaHttp(std::string_view mensagem) {
    http::request<http::string_body> req{http::verb::post, caminho, 11};
    req.set(http::field::host, host + ":" + porta);
    req.set(http::field::content_type, "application/octet-stream");
    req.keep_alive(true);
    req.body().assign(mensagem);
    req.prepare_payload();
    beast::error_code ec;
    stream->expires_after(timeout);
    http::async_write(*stream, req, [&](beast::error_code e, std::size_t) { ec = e; });
    Roda(ec, "envio para");
    http::response_parser<http::string_body> parser;
    // An answer body larger than the client's maximum fails the read instead of being buffered.
    parser.body_limit(limite);
    stream->expires_after(timeout);
    http::async_read(*stream, buffer, parser, [&](beast::error_code e, std::size_t) { ec = e; });
    Roda(ec, "resposta de");
    auto& res = parser.get();
    // When the server announces that it will close, the stream is dropped now, so the next Troca
    // connects afresh instead of failing on a dead socket.
    if (!res.keep_alive()) stream.reset();
    // An exception travels in the body whatever the status; anything else
    // without a message body is the server refusing the path.
    if (res.body().size() < 5 || res.body().compare(0, 5, "RO107") != 0) {
      throw ErroCliente("resposta HTTP " + std::to_string(res.result_int()) + " sem mensagem binária de " + host);
    }
    return std::move(res.body());
  }

  std::string TrocaTcp(std::string_view mensagem) {
    std::string quadro;
    quadro.reserve(4 + mensagem.size());
    auto n = static_cast<std::uint32_t>(mensagem.size());
    // Writes the length high byte first: a 300-byte message gets the header 00 00 01 2C.
    for (int i = 3; i >= 0; --i) quadro.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    quadro.append(mensagem);
    beast::error_code ec;
    stream->expires_after(timeout);
    asio::async_write(*stream, asio::buffer(quadro), [&](beast::error_code e, std::size_t) { ec = e; });
    Roda(ec, "envio para");
    unsigned char tamanho[4];
    stream->expires_after(timeout);
    asio::async_read(*stream, asio::buffer(tamanho), [&](beast::error_code e, std::size_t) { ec = e; });
    Roda(ec, "resposta de");
    std::uint32_t m = (std::uint32_t(tamanho[0]) << 24) | (std::uint32_t(tamanho[1]) << 16) |
                      (std::uint32_t(tamanho[2]) << 8) | tamanho[3];
    // An oversized answer leaves its body unread on the socket, so the connection is dropped
    // rather than kept out of step with the framing.
    if (m > limite) {
      stream.reset();
      throw ErroCliente("resposta de " + std::to_string(m) + " bytes maior que o limite");
    }
    std::string resposta(m, '\0');
    stream->expires_after(timeout);
    asio::async_read(*stream, asio::buffer(resposta), [&](beast::error_code e, std::size_t) { ec = e; });
    Roda(ec, "resposta de");
    return resposta;
  }
};

// The client id is fixed once here and passed to every request encoding in Chama.
ClienteBin::ClienteBin(std::unique_ptr<Impl> impl, OpcoesCliente opcoes)
    : impl_(std::move(impl)), opcoes_(opcoes), id_(wire::NovoIdCliente()) {
  impl_->timeout = opcoes_.timeout;
  impl_->limite = opcoes_.tamanhoMaximo;
}

ClienteBin::~ClienteBin() = default;

std::unique_ptr<ClienteBin> ClienteBin::Http(std::string host, std::uint16_t porta, std::string caminho,
                                             OpcoesCliente opcoes) {
  auto impl = std::make_unique<Impl>();
  impl->http = true;
  impl->host = std::move(host);
  impl->porta = std::to_string(porta);
  impl->caminho = caminho.empty() ? "/bin" : std::move(caminho);
  return std::unique_ptr<ClienteBin>(new ClienteBin(std::move(impl), opcoes));
}

std::unique_ptr<ClienteBin> ClienteBin::Tcp(std::string host, std::uint16_t porta, OpcoesCliente opcoes) {
  auto impl = std::make_unique<Impl>();
  impl->http = false;
  impl->host = std::move(host);
  impl->porta = std::to_string(porta);
  return std::unique_ptr<ClienteBin>(new ClienteBin(std::move(impl), opcoes));
}

std::unique_ptr<ClienteBin> ClienteBin::ParaEndereco(const std::string& endereco, OpcoesCliente opcoes) {
  std::string_view e = endereco;
  bool http = true;
  if (e.starts_with("http://")) {
    e.remove_prefix(7);
  } else if (e.starts_with("tcp://")) {
    e.remove_prefix(6);
    http = false;
  } else {
    throw ErroCliente("endereço sem http:// ou tcp://: " + endereco);
  }
  std::string caminho = "/bin";
  if (auto barra = e.find('/'); barra != std::string_view::npos) {
    caminho = std::string(e.substr(barra));
    e = e.substr(0, barra);
  }
  auto dois = e.rfind(':');
  if (dois == std::string_view::npos) throw ErroCliente("endereço sem porta: " + endereco);
  int porta = 0;
  try {
    // Text that stoi cannot parse leaves porta at 0, which the range check below rejects along
    // with 0 itself and values above 65535.
    porta = std::stoi(std::string(e.substr(dois + 1)));
  } catch (const std::exception&) {
  }
  if (porta <= 0 || porta > 65535) throw ErroCliente("porta inválida: " + endereco);
  std::string host(e.substr(0, dois));
  if (http) return Http(host, static_cast<std::uint16_t>(porta), caminho, opcoes);
  return Tcp(host, static_cast<std::uint16_t>(porta), opcoes);
}

std::string ClienteBin::Troca(std::string_view mensagem) {
  // A kept connection the server has meanwhile closed fails at once, before
  // the server could have read the request: then one new connection is tried.
  const bool reusada = impl_->stream.has_value();
  impl_->Conecta();
  try {
    return impl_->http ? impl_->TrocaHttp(mensagem) : impl_->TrocaTcp(mensagem);
  } catch (const ErroCliente& e) {
    std::string texto = e.what();
    // The closed-connection cases are recognized from the system error text that Roda put into the
    // message, so they depend on the platform's wording of those errors.
    bool fechada = texto.find("End of file") != std::string::npos ||
                   texto.find("Connection reset") != std::string::npos ||
                   texto.find("Broken pipe") != std::string::npos;
    // On a fresh connection, or with any other error such as a timeout or a non-binary HTTP
    // answer, the exception propagates unchanged.
    if (!reusada || !fechada) throw;
  }
  // The retry happens at most once: this second attempt is outside the try block, so its failure
  // propagates.
  impl_->stream.reset();
  impl_->Conecta();
  return impl_->http ? impl_->TrocaHttp(mensagem) : impl_->TrocaTcp(mensagem);
}

Resposta ClienteBin::Chama(const Operacao& op, const std::vector<wire::Valor>& argumentos) {
  std::string pedido = CodificaRequisicao(op, argumentos, id_, opcoes_.codec, opcoes_.comprimir);
  std::string bytes = Troca(pedido);
  Resposta resposta;
  wire::ErroDecodificacao erro;
  // The decoder gets the same size limit and codec options. On failure, erro holds what went wrong
  // and the byte offset where it was found.
  if (!DecodificaResposta(bytes, op, opcoes_.tamanhoMaximo, opcoes_.codec, resposta, erro)) {
    throw ErroCliente("resposta inválida a " + op.servico + "." + op.nome + ": " + erro.oque + " (byte " +
                      std::to_string(erro.onde) + ")");
  }
  return resposta;
}

Resposta ClienteBin::Chama(std::string_view servico, std::string_view operacao,
                           const std::vector<wire::Valor>& argumentos) {
  const Operacao* op = ServLib().OperacaoPorNome(servico, operacao);
  if (op == nullptr) {
    throw ErroCliente("operação fora do catálogo: " + std::string(servico) + "." + std::string(operacao));
  }
  return Chama(*op, argumentos);
}

}  // namespace kalmoro::services
