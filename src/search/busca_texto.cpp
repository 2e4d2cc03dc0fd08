// Reading the word and phrase texts of a search request.
#include "search/busca_texto.h"

#include "data/cp1252.h"

namespace kalmoro::search {
namespace {

// Bytes outside this set, including every byte of a multi-byte UTF-8 character, stay inside words.
bool Separador(char c) {
  switch (c) {
    case ' ': case '!': case '"': case '#': case '$': case '%': case '(': case ')': case ',':
    case '.': case ':': case ';': case '?': case '[': case ']': case '@': case '\r': case '\n':
      return true;
    default:
      return false;
  }
}

// The unsigned cast keeps bytes of 0x80 and above (UTF-8 characters) from counting as blanks.
bool Branco(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::vector<std::string> EntradasVirgulas(std::string_view texto) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && (Branco(texto[i]) || texto[i] == ',')) ++i;
    if (i >= texto.size()) break;
    std::string entrada;
    // An unclosed quote takes the rest of the text as one entry.
    if (texto[i] == '"') {
      ++i;
      while (i < texto.size()) {
        if (texto[i] == '"') {
          // A doubled quote inside quotes gives one quote, so the text "a""b" reads as a"b.
          if (i + 1 < texto.size() && texto[i + 1] == '"') {
            entrada += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        entrada += texto[i++];
      }
    } else {
      while (i < texto.size() && !Branco(texto[i]) && texto[i] != ',') entrada += texto[i++];
    }
    // A quoted empty entry ("") is kept as an empty string; only runs of separators give none.
    out.push_back(std::move(entrada));
  }
  return out;
}

std::vector<std::string> PalavrasDoTexto(std::string_view texto, size_t corte) {
  // The cut counts characters, not bytes, so it never splits a multi-byte character.
  const std::string cortado = PrimeirosCaracteres(texto, corte);
  std::vector<std::string> out;
  size_t i = 0;
  while (i < cortado.size()) {
    while (i < cortado.size() && Separador(cortado[i])) ++i;
    const size_t inicio = i;
    while (i < cortado.size() && !Separador(cortado[i])) ++i;
    if (i > inicio) out.emplace_back(cortado.substr(inicio, i - inicio));
  }
  return out;
}

std::string SemAspas(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  for (char c : texto) {
    if (c != '"' && c != '\'') out += c;
  }
  return out;
}

std::string Aparado(std::string_view texto) {
  while (!texto.empty() && Branco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && Branco(texto.back())) texto.remove_suffix(1);
  return std::string(texto);
}

size_t NumeroCaracteres(std::string_view texto) {
  size_t n = 0;
  // Each call moves pos past one code point, so n ends as the number of calls.
  for (size_t pos = 0; pos < texto.size(); ++n) data::ProximoCodigoUtf8(texto, pos);
  return n;
}

std::string PrimeirosCaracteres(std::string_view texto, size_t n) {
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < texto.size(); ++i) data::ProximoCodigoUtf8(texto, pos);
  return std::string(texto.substr(0, pos));
}

std::string TextoVirgulas(const std::vector<std::string>& entradas) {
  std::string out;
  for (const std::string& e : entradas) {
    if (!out.empty()) out += ',';
    // An empty entry is quoted too, so EntradasVirgulas reads it back: {"a b", ""} gives "a b",""
    // and then the same two entries.
    bool aspas = e.empty();
    for (char c : e) aspas = aspas || Branco(c) || c == ',' || c == '"';
    if (!aspas) {
      out += e;
      continue;
    }
    out += '"';
    for (char c : e) {
      // Doubling the quote mirrors the rule EntradasVirgulas uses to read it back.
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

}  // namespace kalmoro::search
