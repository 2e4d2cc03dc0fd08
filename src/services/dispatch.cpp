#include "services/dispatch.h"

// Placeholder until the message codec lands: every call is refused.
namespace kalmoro::services {
namespace {
OpcoesProtocolo g_opcoes;
}
void DefineOpcoesProtocolo(const OpcoesProtocolo& opcoes) { g_opcoes = opcoes; }
const OpcoesProtocolo& OpcoesProtocoloAtuais() { return g_opcoes; }
void RegistraServicos() {}
std::string ProcessaMensagemBinaria(std::string_view, const Transporte&) { return {}; }
}  // namespace kalmoro::services
