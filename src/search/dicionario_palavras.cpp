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

constexpr size_t kMaxCaracteresPalavra = 50;
constexpr size_t kCorteTexto = 5000;
constexpr size_t kCorteResumo = 60000;

bool Separador(char c) {
  switch (c) {
    case ' ': case '!': case '"': case '#': case '$': case '%': case '(': case ')': case ',':
    case '.': case ':': case ';': case '?': case '[': case ']': case '@': case '\r': case '\n':
      return true;
    default:
      return false;
  }
}

// Characters (code points) of a UTF-8 text; a stray byte counts as one.
size_t Caracteres(std::string_view texto) {
  size_t n = 0;
  for (size_t pos = 0; pos < texto.size(); ++n) data::ProximoCodigoUtf8(texto, pos);
  return n;
}

// The first `n` characters of a UTF-8 text.
std::string_view Primeiros(std::string_view texto, size_t n) {
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < texto.size(); ++i) data::ProximoCodigoUtf8(texto, pos);
  return texto.substr(0, pos);
}

// Upper case without folding accents: how a word meets the stop words.
std::string Maiusculas(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  for (size_t pos = 0; pos < texto.size();) {
    const size_t inicio = pos;
    const char32_t c = data::ProximoCodigoUtf8(texto, pos);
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
  if (!conjunto_.insert(palavra).second) return false;
  palavras_.push_back(palavra);
  return true;
}

void ListaPalavras::Limpa() {
  palavras_.clear();
  conjunto_.clear();
}

std::string ListaPalavras::TextoVirgulas() const {
  std::string out;
  for (const std::string& p : palavras_) {
    if (!out.empty()) out += ',';
    bool aspas = false;
    for (char c : p) aspas = aspas || static_cast<unsigned char>(c) <= ' ';
    if (aspas) {
      out += '"';
      for (char c : p) {
        if (c == '"') out += '"';
        out += c;
      }
      out += '"';
    } else {
      out += p;
    }
  }
  return out;
}

TDicionario::TDicionario(bool CarregaTags) {
  if (CarregaTags) rotas_ = &TabelaRoteamentoMarc::Instancia();
  try {
    data::TQueryAux q;
    q.OpenQuery("select" + data::Hint() + "descricao from stop_words" + data::NoLock());
    for (; !q.Eof(); q.Next()) {
      std::string palavra = Normaliza(q.AsString(0));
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
  const size_t minimo = data::Inst().PalavraCurta ? 2 : 3;
  const size_t n = Caracteres(palavra);
  if (n < minimo || n > kMaxCaracteresPalavra) return true;
  return !stopSet_.empty() && stopSet_.count(Maiusculas(palavra)) != 0;
}

void TDicionario::ExtraiPalavras(std::string_view texto, int tipo) {
  ListaPalavras& lista = listas_.at(tipo - 1);
  tokens_.clear();
  std::string semAspas;
  semAspas.reserve(texto.size());
  for (char c : texto) {
    if (c != '"' && c != '\'') semAspas += c;
  }
  const std::string_view cortado = Primeiros(semAspas, tipo == kCampoResumo ? kCorteResumo : kCorteTexto);
  size_t i = 0;
  while (i < cortado.size()) {
    while (i < cortado.size() && Separador(cortado[i])) ++i;
    const size_t inicio = i;
    while (i < cortado.size() && !Separador(cortado[i])) ++i;
    if (i > inicio) tokens_.emplace_back(cortado.substr(inicio, i - inicio));
  }
  for (const std::string& token : tokens_) {
    if (PalavraIgnorada(token)) continue;
    lista.Adiciona(Normaliza(token));
  }
}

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
