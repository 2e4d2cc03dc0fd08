// Fuzz target of the binary message decoder: any bytes, as a request to the
// dispatcher and as an answer to a few operations with structs, arrays and
// Out parameters. Nothing may crash, leak or read out of bounds, and the
// dispatcher must always answer with a message.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/dispatch.h"
#include "services/mensagem.h"

using namespace kalmoro::services;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static const bool pronto = [] {
    OpcoesProtocolo opcoes;
    opcoes.tamanhoMaximo = 1u << 20;  // keeps decompression bombs cheap
    DefineOpcoesProtocolo(opcoes);
    RegistraServicos();
    return true;
  }();
  (void)pronto;
  std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  std::string resposta = ProcessaMensagemBinaria(bytes, Transporte{});
  if (resposta.size() < 28) std::abort();

  static const Operacao* respostas[] = {
      ServLib().OperacaoPorNome("Web_Consulta", "ValidaUsuario"),
      ServLib().OperacaoPorNome("Web_Consulta", "ConfigGlobais"),
      ServLib().OperacaoPorNome("Integracao_Norda", "Busca_Bibliotecas"),
      ServLib().OperacaoPorNome("PesquisaService", "PesquisaRemota"),
      ServLib().OperacaoPorNome("Portal", "MontaPaginacao"),
  };
  for (const Operacao* op : respostas) {
    Resposta r;
    wire::ErroDecodificacao erro;
    DecodificaResposta(bytes, *op, 1u << 20, {}, r, erro);
  }
  return 0;
}
