// TDicionario: creation, the word lists and how a text becomes words.
#include <exception>

#include "data/cp1252.h"
#include "data/dialect.h"
#include "data/installation.h"
#include "data/query_aux.h"
#include "data/texto.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"

namespace kalmoro::search {
namespace {

// Words longer than 50 characters, counted by NumeroCaracteres, are treated as ignored words.
constexpr size_t kMaxCaracteresPalavra = 50;
// The cut passed to PalavrasDoTexto for the abstract field; every other field uses kCorteTexto.
constexpr size_t kCorteResumo = 60000;

// Upper case without folding accents: how a word meets the stop words.
std::string Maiusculas(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  for (size_t pos = 0; pos < texto.size();) {
    const size_t inicio = pos;
    const char32_t c = data::ProximoCodigoUtf8(texto, pos);
    // A sequence that does not decode is copied byte for byte from inicio to the position
    // ProximoCodigoUtf8 moved to, so invalid input keeps its bytes.
    if (c == static_cast<char32_t>(-1)) {
      out.append(texto.substr(inicio, pos - inicio));
    } else {
      data::AcrescentaUtf8(out, data::Maiuscula(c));
    }
  }
  return out;
}

}  // namespace

bool ListaPalavras::Adiciona(const std::string& palavra) {
  // A duplicate is refused by the set and false is returned. The list therefore keeps the order of
  // first appearance with no repeats.
  if (!conjunto_.insert(palavra).second) return false;
  palavras_.push_back(palavra);
  return true;
}

void ListaPalavras::Limpa() {
  palavras_.clear();
  conjunto_.clear();
}

std::string ListaPalavras::TextoVirgulas() const {
  return search::TextoVirgulas(palavras_);
}

TDicionario::TDicionario(bool CarregaTags) {
  // Without CarregaTags, rotas_ is left as initialised and the routing table is not touched.
  if (CarregaTags) rotas_ = &TabelaRoteamentoMarc::Instancia();
  try {
    data::TQueryAux q;
    q.OpenQuery("select" + data::Hint() + "descricao from stop_words" + data::NoLock());
    for (; !q.Eof(); q.Next()) {
      std::string palavra = Normaliza(q.AsString(0));
      // Stop words are stored with accents removed, and empty and duplicate entries are skipped,
      // so stopWords_ and stopSet_ hold the same words.
      if (palavra.empty() || !stopSet_.insert(palavra).second) continue;
      stopWords_.push_back(std::move(palavra));
    }
  } catch (const std::exception&) {
    // Indexing and searching go on without stop words.
  }
}

TDicionario::~TDicionario() = default;

std::string TDicionario::Normaliza(std::string_view texto) { return data::RemoveAcentos(texto); }

bool TDicionario::PalavraIgnorada(std::string_view palavra) const {
  // With PalavraCurta off, a word must have at least 3 characters: "de" (2 characters) is ignored,
  // while "sol" is kept.
  const size_t minimo = data::Inst().PalavraCurta ? 2 : 3;
  const size_t n = NumeroCaracteres(palavra);
  if (n < minimo || n > kMaxCaracteresPalavra) return true;
  return !stopSet_.empty() && stopSet_.count(Maiusculas(palavra)) != 0;
}

void TDicionario::ExtraiPalavras(std::string_view texto, int tipo) {
  // tipo counts from 1; at() throws std::out_of_range for a tipo beyond the lists.
  ListaPalavras& lista = listas_.at(tipo - 1);
  const size_t corte = tipo == kCampoResumo ? kCorteResumo : kCorteTexto;
  for (const std::string& token : PalavrasDoTexto(SemAspas(texto), corte)) {
    if (PalavraIgnorada(token)) continue;
    // The token is tested in its raw form but stored normalised, so two spellings that differ only
    // in accents end up as one entry.
    lista.Adiciona(Normaliza(token));
  }
}

// An empty list, or one made only of ignored words, gives true.
bool TDicionario::SoPalavrasIgnoradas(std::string_view textoVirgulas) const {
  for (const std::string& entrada : EntradasVirgulas(textoVirgulas)) {
    if (!PalavraIgnorada(entrada)) return false;
  }
  return true;
}

void TDicionario::LimpaListas() {
  for (ListaPalavras& l : listas_) l.Limpa();
}

}  // namespace kalmoro::search
