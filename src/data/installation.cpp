/*
 * Holds the installation options in one global that Inst reads and DefineOpcoesInstalacao
 * replaces.
 */
#include "data/installation.h"

namespace kalmoro::data {
namespace {
OpcoesInstalacao g_opcoes;
}

const OpcoesInstalacao& Inst() { return g_opcoes; }

void DefineOpcoesInstalacao(const OpcoesInstalacao& opcoes) { g_opcoes = opcoes; }

}  // namespace kalmoro::data
