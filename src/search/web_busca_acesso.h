#pragma once
// The access log of the web catalogue search: one row of `Acesso` per
// search (date, local or outside caller, number of results and a readable
// text of the search terms), written when `SALVA_LOGS` of CfgBib_Web is
// above 0. Stateless; thread-safe.
#include <array>
#include <string>

#include "search/busca_pedido.h"

namespace kalmoro::search {

// "Título: sistemas; gestão de bibliotecas E Assunto: informática": for each
// position with a field, the operator that joins it to the previous one
// (operator 0 in a simple search), the field's caption, the words and the
// phrases.
std::string TextoTermos(const std::array<std::string, kPosicoesBusca>& palavras,
                        const std::array<std::string, kPosicoesBusca>& frases,
                        const std::array<int, kPosicoesBusca - 1>& operadores,
                        const std::array<int, kPosicoesBusca>& campos, int tipoBusca);

// Writes the row when configured: `tipo` 0 for a local caller when
// SALVA_LOGS is 2, else 1.
void RegistraAcesso(int resultados, const std::string& termos, bool bIP_Local);

}  // namespace kalmoro::search
