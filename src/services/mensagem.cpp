/*
 * Encodes and decodes the bodies of requests, responses and exception messages, each closed in a
 * wire envelope. Service, operation and text names travel as 8-bit strings in CP1252, converted
 * from and to UTF-8. Argument vectors are indexed like the operation's parameters: a request
 * carries only the parameters that go in, and a response the result and then only those that go
 * out. Exception messages carry a class and a text, optionally followed by fields, and are never
 * compressed.
 */
#include "services/mensagem.h"

#include "data/cp1252.h"

namespace kalmoro::services {
namespace {

// A vector shorter than the parameter list still encodes every parameter, using a shared empty
// Valor for the missing ones.
const wire::Valor& Ou(const std::vector<wire::Valor>& valores, std::size_t i) {
  static const wire::Valor kNulo;
  return i < valores.size() ? valores[i] : kNulo;
}

}  // namespace

std::string CodificaRequisicao(const Operacao& op, const std::vector<wire::Valor>& argumentos,
                               const wire::IdCliente& idCliente, const wire::OpcoesCodec& opcoes,
                               bool comprimir) {
  wire::Escritor w;
  w.Str8(data::Utf8ParaCp1252(op.servico));
  w.Str8(data::Utf8ParaCp1252(op.nome));
  for (std::size_t i = 0; i < op.parametros.size(); ++i) {
    if (op.parametros[i].Entra()) wire::CodificaValor(w, *op.parametros[i].tipo, Ou(argumentos, i), opcoes);
  }
  wire::Cabecalho c;
  c.idCliente = idCliente;
  return wire::FechaEnvelope(c, w.Saida(), comprimir);
}

bool LeNomes(wire::Leitor& r, Nomes& nomes) {
  std::string_view s, o;
  if (!r.Str8(s) || !r.Str8(o)) return false;
  nomes.servico = data::Cp1252ParaUtf8(s);
  nomes.operacao = data::Cp1252ParaUtf8(o);
  return true;
}

bool DecodificaArgumentos(wire::Leitor& r, const Operacao& op, std::vector<wire::Valor>& argumentos,
                          const wire::OpcoesCodec& opcoes) {
  // Slots match op.parametros one to one. Parameters that do not come in start at their type's
  // default, so an output-only parameter has a value for the operation to overwrite.
  argumentos.assign(op.parametros.size(), wire::Valor{});
  for (std::size_t i = 0; i < op.parametros.size(); ++i) {
    const Parametro& p = op.parametros[i];
    if (!p.Entra()) {
      argumentos[i] = wire::ValorPadrao(*p.tipo);
    } else if (!wire::DecodificaValor(r, *p.tipo, argumentos[i], opcoes)) {
      // The reader's error is prefixed with the parameter's name, so the client learns which
      // argument failed to decode.
      r.ContextoDoErro("parâmetro " + p.nome + ": ");
      return false;
    }
  }
  return true;
}

std::string CodificaResposta(const wire::Cabecalho& pedido, std::string_view servico, std::string_view operacao,
                             const Operacao& op, const wire::Valor& resultado,
                             const std::vector<wire::Valor>& argumentos, const wire::OpcoesCodec& opcoes,
                             bool comprimir) {
  wire::Escritor w;
  w.Str8(data::Utf8ParaCp1252(servico));
  // The response names the operation with "Response" appended, for example "GetObrasResponse".
  w.Str8(data::Utf8ParaCp1252(std::string(operacao) + "Response"));
  if (op.resultado != nullptr) wire::CodificaValor(w, *op.resultado, resultado, opcoes);
  for (std::size_t i = 0; i < op.parametros.size(); ++i) {
    if (op.parametros[i].Sai()) wire::CodificaValor(w, *op.parametros[i].tipo, Ou(argumentos, i), opcoes);
  }
  wire::Cabecalho c;
  c.idCliente = pedido.idCliente;
  return wire::FechaEnvelope(c, w.Saida(), comprimir);
}

std::string CodificaExcecao(const wire::IdCliente& idCliente, std::string_view classe, std::string_view texto,
                            const wire::Tipo* tipoCampos, const wire::Estrutura* campos) {
  wire::Escritor w;
  w.Str8(data::Utf8ParaCp1252(classe));
  w.Str8(data::Utf8ParaCp1252(texto));
  // Fields are written only when both their type and their values are given; otherwise the message
  // ends after the text.
  if (tipoCampos != nullptr && campos != nullptr) wire::CodificaCampos(w, *tipoCampos, *campos, {});
  wire::Cabecalho c;
  c.tipo = wire::kTipoExcecao;
  c.idCliente = idCliente;
  return wire::FechaEnvelope(c, w.Saida(), false);
}

bool DecodificaResposta(std::string_view mensagem, const Operacao& op, std::size_t limite,
                        const wire::OpcoesCodec& opcoes, Resposta& resposta, wire::ErroDecodificacao& erro) {
  wire::Envelope env;
  if (!wire::AbreEnvelope(mensagem, limite, env, erro)) return false;
  wire::Leitor r(env.corpo, wire::kTamanhoCabecalho);
  // An exception message counts as decoded: the function returns true with resposta.excecao set,
  // so callers must check that flag before reading the result.
  if (env.cabecalho.tipo == wire::kTipoExcecao) {
    std::string_view classe, texto;
    if (!r.Str8(classe) || !r.Str8(texto)) {
      erro = r.Erro();
      return false;
    }
    resposta.excecao = true;
    resposta.classe = data::Cp1252ParaUtf8(classe);
    resposta.texto = data::Cp1252ParaUtf8(texto);
    return true;
  }
  resposta.excecao = false;
  bool ok = LeNomes(r, resposta.nomes);
  // Sized before decoding, so slots for parameters that do not go out stay empty Valor. Decoding
  // stops at the first field that fails.
  resposta.argumentos.assign(op.parametros.size(), wire::Valor{});
  if (ok && op.resultado != nullptr) ok = wire::DecodificaValor(r, *op.resultado, resposta.resultado, opcoes);
  for (std::size_t i = 0; ok && i < op.parametros.size(); ++i) {
    if (op.parametros[i].Sai()) ok = wire::DecodificaValor(r, *op.parametros[i].tipo, resposta.argumentos[i], opcoes);
  }
  if (!ok) {
    erro = r.Erro();
    return false;
  }
  return true;
}

}  // namespace kalmoro::services
