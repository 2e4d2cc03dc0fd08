// TDicionario::ExecutaBusca: the term limit and the split of complex
// searches into a works pass and an articles pass.
#include <exception>

#include "search/busca_erros.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"

namespace kalmoro::search {
namespace {

const char* SufixoLimite(int campo, int material) {
  switch (campo) {
    case kPalavraChaveCampo: return " termos no campo palavra-chave.";
    case kTituloCampo: return " termos no campo título.";
    case kAssuntoCampo: return " termos no campo assunto.";
    default:
      return material == -2 ? " termos no campo responsabilidade intelectual." : " termos no campo autor.";
  }
}

}  // namespace

// The message of the first of the five positions whose field (one of
// `campos`) holds more than 30 words and phrase words together; "" when
// none. Ignored words count too.
std::string MensagemLimiteTermos(const PedidoBusca& pedido, bool legislacao) {
  for (int i = 0; i < kPosicoesBusca; ++i) {
    const int campo = pedido.campos[i];
    const bool limitado = legislacao ? (campo == kPalavraChaveCampo || campo == kAssuntoCampo || campo == kAutorCampo)
                                     : (campo >= kPalavraChaveCampo && campo <= kAutorCampo);
    if (!limitado) continue;
    const size_t termos = PalavrasDoTexto(pedido.palavras[i]).size() + PalavrasDoTexto(pedido.frases[i]).size();
    if (termos > static_cast<size_t>(kMaxTermosCampo)) {
      return "Só é permitido buscar " + std::to_string(kMaxTermosCampo) +
             SufixoLimite(campo, legislacao ? -2 : pedido.material);
    }
  }
  return "";
}

int TDicionario::ExecutaBusca(const PedidoBusca& pedido, std::string& tabObras, std::string& tabArtigos,
                              std::string& msg) {
  msg.clear();
  msg = MensagemLimiteTermos(pedido, false);
  if (!msg.empty()) return -1;

  const size_t marca = tabelasCriadas_.size();
  try {
    if (pedido.somenteArtigo == kSoObras || pedido.somenteArtigo == kSoArtigos) {
      return MontaBusca(pedido, true, pedido.somenteArtigo, tabObras, tabArtigos);
    }

    // Complex: a title, subject or author field twice (search type 1), or
    // one with more than one word that counts. Such a search runs as a works
    // pass and an articles pass, each with the simpler query.
    bool complexa = false;
    int vistos[kAutorCampo + 1] = {};
    for (int i = 0; i < kPosicoesBusca && !complexa; ++i) {
      const int campo = pedido.campos[i];
      if (campo < kTituloCampo || campo > kAutorCampo) continue;
      if (pedido.tipoBusca == 1 && ++vistos[campo] == 2) complexa = true;
      int contam = 0;
      for (const std::string& w : PalavrasDoTexto(pedido.palavras[i])) {
        if (!PalavraIgnorada(w)) ++contam;
      }
      if (contam > 1) complexa = true;
    }
    if (!complexa) return MontaBusca(pedido, true, kObrasEArtigos, tabObras, tabArtigos);

    const int obras = MontaBusca(pedido, true, kSoObras, tabObras, tabArtigos);
    if (obras < 0) return -1;
    if (pedido.qtde > 0 && obras >= pedido.qtde) return obras;
    PedidoBusca resto = pedido;
    if (pedido.qtde > 0) resto.qtde = pedido.qtde - obras;
    const int artigos = MontaBusca(resto, false, kSoArtigos, tabObras, tabArtigos);
    if (artigos < 0) return -1;
    return obras + artigos;
  } catch (...) {
    // The caller gets no names: nothing this search made may stay behind.
    DescartaCriadasDesde(marca);
    throw;
  }
}

}  // namespace kalmoro::search
