#pragma once
// Entry point of remote calls: one binary message in, one binary message out.
// The network servers (host) read complete messages off HTTP and TCP and hand
// them here on a worker thread. Thread-safe.
#include <cstddef>
#include <string>
#include <string_view>

namespace kalmoro::services {

struct OpcoesProtocolo {
  // Struct fields are written sorted by name (case-insensitive), as the
  // platform's serializer does; true writes them in declaration order.
  bool ordemDeclaracao = false;
  // Largest message accepted, checked before anything is allocated.
  std::size_t tamanhoMaximo = 64u * 1024u * 1024u;
};

void DefineOpcoesProtocolo(const OpcoesProtocolo& opcoes);
const OpcoesProtocolo& OpcoesProtocoloAtuais();

// What the transport allows for the answer.
struct Transporte {
  bool compressaoPermitida = false;
};

// Registers the factories of every service of ServLib. Idempotent; called
// before the listeners open.
void RegistraServicos();

// Decodes one request, runs the operation and returns the encoded response,
// or an exception message for anything that went wrong. Never throws.
std::string ProcessaMensagemBinaria(std::string_view requisicao, const Transporte& transporte);

}  // namespace kalmoro::services
