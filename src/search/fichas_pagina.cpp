/*
 * Reads a page text into its page number and its comma-separated entries, then walks those entries
 * to give each one an ordinal across the whole result. PercorrePagina calls LeTextoPagina first.
 * For each entry it then calls TipoEntrada to find the ".N" marker, and CodigoEntrada to read the
 * code, but only for entries of a known type. It passes those to the caller's builder and
 * serialises the resulting XML. Page numbers and codes both go through LeInteiro, so any malformed
 * number reaches the caller as ErroConversao.
 */
#include "search/fichas_pagina.h"

#include <charconv>

#include "data/xml.h"
#include "search/busca_erros.h"
#include "search/busca_texto.h"

namespace kalmoro::search {

int LeInteiro(std::string_view texto) {
  const std::string t = Aparado(texto);
  int valor = 0;
  const char* inicio = t.data();
  const char* fim = t.data() + t.size();
  // from_chars does not accept a leading '+', so one '+' is skipped by hand: "+7" reads 7, but
  // "++7" fails.
  if (inicio != fim && *inicio == '+') ++inicio;
  const auto [ptr, ec] = std::from_chars(inicio, fim, valor);
  // The check ptr != fim rejects trailing text: for "12a", from_chars stops at 'a'. A value out of
  // int range sets ec and also throws. The message quotes the untrimmed input.
  if (t.empty() || ec != std::errc() || ptr != fim) {
    throw ErroConversao("'" + std::string(texto) + "' is not a valid integer value");
  }
  return valor;
}

TextoPagina LeTextoPagina(std::string_view texto) {
  TextoPagina p;
  const size_t fecha = texto.find(']');
  // The number is everything before the first ']' with every '[' removed, so "[2]1523.1, 88.3"
  // yields "2".
  std::string numero(texto.substr(0, fecha == std::string_view::npos ? texto.size() : fecha));
  std::string semColchete;
  for (char c : numero) {
    if (c != '[') semColchete += c;
  }
  p.numero = LeInteiro(semColchete);

  std::string resto(texto);
  const std::string marca = "[" + std::to_string(p.numero) + "]";
  if (const size_t pos = resto.find(marca); pos != std::string::npos) {
    resto.erase(pos, marca.size());
  } else if (fecha != std::string_view::npos) {
    // "[01]" reads as page 1 but is not spelled "[1]": drop what the number was read from.
    resto.erase(0, fecha + 1);
  }
  size_t inicio = 0;
  // The test uses <= so the piece after the last comma is still read; inicio then becomes
  // size()+1, which ends the loop. Blank pieces are dropped, so "12.1, ,40.3," gives two entries.
  while (inicio <= resto.size()) {
    size_t virgula = resto.find(',', inicio);
    if (virgula == std::string::npos) virgula = resto.size();
    std::string entrada = Aparado(std::string_view(resto).substr(inicio, virgula - inicio));
    if (!entrada.empty()) p.entradas.push_back(std::move(entrada));
    inicio = virgula + 1;
  }
  return p;
}

int TipoEntrada(std::string_view entrada) {
  // Markers are tried from ".0" to ".4" and may sit anywhere in the entry: "1523.1" gives 1, and
  // "88" gives kTipoDesconhecido.
  for (int tipo = kPeriodico; tipo <= kCapitulo; ++tipo) {
    if (entrada.find("." + std::to_string(tipo)) != std::string_view::npos) return tipo;
  }
  return kTipoDesconhecido;
}

int CodigoEntrada(std::string_view entrada, int tipo) {
  std::string codigo(entrada);
  if (tipo != kTipoDesconhecido) {
    const std::string marca = "." + std::to_string(tipo);
    // Only the first occurrence of the marker is removed, so "1523.1" parses as "1523", which is
    // 1523.
    if (const size_t pos = codigo.find(marca); pos != std::string::npos) codigo.erase(pos, marca.size());
  }
  return LeInteiro(codigo);
}

std::string PercorrePagina(int tamanhoPagina, std::string_view texto, bool pulaLegislacao,
                           const MontaRegistro& monta) {
  const TextoPagina pagina = LeTextoPagina(texto);
  pugi::xml_document doc;
  pugi::xml_node raiz = doc.append_child("Pagina");
  // Ordinals continue across pages: with a page size of 10, page 3 starts at 20, so its first
  // entry gets 21.
  int ultimo = tamanhoPagina * (pagina.numero - 1);
  for (const std::string& entrada : pagina.entradas) {
    const int tipo = TipoEntrada(entrada);
    // A skipped legislation entry leaves ultimo unchanged. An entry of unknown type still takes an
    // ordinal, but its code is never parsed.
    if (tipo == kLegislacao && pulaLegislacao) continue;
    const int registro = ultimo + 1;
    // An ErroConversao from CodigoEntrada propagates, and no document is returned for the page.
    if (tipo != kTipoDesconhecido) monta(raiz, tipo, CodigoEntrada(entrada, tipo), registro);
    ultimo = registro;
  }
  return data::TextoXml(doc);
}

}  // namespace kalmoro::search
