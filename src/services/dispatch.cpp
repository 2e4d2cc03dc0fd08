#include "services/dispatch.h"

#include <atomic>
#include <mutex>

#include "services/basicas.h"
#include "services/erros.h"
#include "services/mensagem.h"
#include "services/registro.h"
#include "services/dbserv/dbserv.h"
#include "services/servsql/servsql.h"

namespace kalmoro::services {
namespace {

// Written at start-up before the listeners open, read by every call.
OpcoesProtocolo g_opcoes;

std::string Excecao(const wire::IdCliente& id, std::string_view classe, std::string_view texto) {
  return CodificaExcecao(id, classe, texto);
}

std::string Malformada(const wire::IdCliente& id, const wire::ErroDecodificacao& erro) {
  return Excecao(id, kClasseGenerica,
                 "Mensagem inválida: " + erro.oque + " (byte " + std::to_string(erro.onde) + ")");
}

}  // namespace

void DefineOpcoesProtocolo(const OpcoesProtocolo& opcoes) { g_opcoes = opcoes; }
const OpcoesProtocolo& OpcoesProtocoloAtuais() { return g_opcoes; }

void RegistraServicos() {
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] {
    ServLib();  // builds the catalogue now rather than on the first call
    RegistraOperacoesBasicas();
    servsql::RegistraServSQL();
    dbserv::RegistraDBServ();
  });
}

std::string ProcessaMensagemBinaria(std::string_view requisicao, const Transporte& transporte) {
  const OpcoesProtocolo& opcoes = g_opcoes;
  const wire::OpcoesCodec codec{opcoes.ordemDeclaracao};
  wire::Envelope env;
  wire::ErroDecodificacao erro;
  try {
    if (!wire::AbreEnvelope(requisicao, opcoes.tamanhoMaximo, env, erro)) {
      return Malformada(env.cabecalho.idCliente, erro);
    }
    const wire::IdCliente& id = env.cabecalho.idCliente;
    if (env.cabecalho.tipo != wire::kTipoMensagem) {
      return Malformada(id, {"uma exceção não é uma requisição", 6});
    }
    wire::Leitor r(env.corpo, wire::kTamanhoCabecalho);
    Nomes nomes;
    if (!LeNomes(r, nomes)) return Malformada(id, r.Erro());

    const Servico* servico = ServLib().ServicoPorNome(nomes.servico);
    if (servico == nullptr) return Excecao(id, kClasseGenerica, "Serviço desconhecido: " + nomes.servico);
    const Operacao* op = ServLib().OperacaoPorNome(nomes.servico, nomes.operacao);
    if (op == nullptr) {
      return Excecao(id, kClasseGenerica, "Operação desconhecida: " + servico->nome + "." + nomes.operacao);
    }

    std::vector<wire::Valor> argumentos;
    if (!DecodificaArgumentos(r, *op, argumentos, codec)) return Malformada(id, r.Erro());
    // Bytes after the last argument are tolerated, as other servers do.

    Implementacao implementacao = ImplementacaoDe(*op);
    if (!implementacao) {
      return Excecao(id, kClasseGenerica, "Operação " + op->servico + "." + op->nome + " ainda não disponível");
    }

    try {
      Emprestimo instancia = FabricaDe(*servico)->Obtem();
      Chamada chamada(*op, std::move(argumentos), &*instancia);
      implementacao(chamada);
      // Encoded in full before anything is sent: an error here still gives
      // the client an exception and never half an answer.
      return CodificaResposta(env.cabecalho, nomes.servico, nomes.operacao, *op, chamada.ValorResultado(),
                              chamada.Valores(), codec, transporte.compressaoPermitida);
    } catch (const std::exception& e) {
      return Excecao(id, ClasseDaExcecao(e), e.what());
    }
  } catch (const std::exception& e) {
    // Only allocation failures and the like get here.
    try {
      return Excecao(env.cabecalho.idCliente, ClasseDaExcecao(e), e.what());
    } catch (...) {
      return {};
    }
  } catch (...) {
    return {};
  }
}

}  // namespace kalmoro::services
