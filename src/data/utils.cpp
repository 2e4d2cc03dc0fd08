/*
 * Parses and formats the texts the server exchanges in its locale: numbers with a decimal comma,
 * day-first dates and "h:n[:s]" times, plus splitting, replacing, cutting and Roman numerals. Most
 * readers trim the text with SemBrancos and walk it with a position index advanced by LeDigitos. A
 * check succeeds only when that index reaches the end of the trimmed text. NomeUnico's per-thread
 * generator is the only state kept between calls.
 */
#include "data/utils.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <system_error>

#include "data/cp1252.h"

namespace kalmoro::data {
namespace {

bool EhDigito(char c) {
  return c >= '0' && c <= '9';
}

// Every byte up to the space counts as blank, control characters included. UTF-8 lead and
// continuation bytes are above 0x7F, so they stay.
std::string_view SemBrancos(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Reads an unsigned run of digits; false when there is none.
bool LeDigitos(std::string_view s, size_t& pos) {
  const size_t inicio = pos;
  while (pos < s.size() && EhDigito(s[pos])) ++pos;
  return pos > inicio;
}

bool Bissexto(int ano) {
  return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

int DiasDoMes(int mes, int ano) {
  static constexpr std::array<int, 12> kDias = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mes == 2 && Bissexto(ano) ? 29 : kDias[mes - 1];
}

// Parses "h:n[:s]" into seconds of the day; -1 when it is not a time.
int SegundosDoDia(std::string_view texto) {
  texto = SemBrancos(texto);
  int partes[3] = {0, 0, 0};
  int lidas = 0;
  size_t pos = 0;
  while (lidas < 3) {
    const size_t inicio = pos;
    // Each part has one or two digits, so "100:00" fails here. A lone "9" reads only one part and
    // is refused below for lacking minutes.
    if (!LeDigitos(texto, pos) || pos - inicio > 2) return -1;
    std::from_chars(texto.data() + inicio, texto.data() + pos, partes[lidas]);
    ++lidas;
    if (pos == texto.size()) break;
    if (texto[pos] != ':') return -1;
    ++pos;
  }
  if (pos != texto.size() || lidas < 2) return -1;
  if (partes[0] > 23 || partes[1] > 59 || partes[2] > 59) return -1;
  return partes[0] * 3600 + partes[1] * 60 + partes[2];
}

}  // namespace

bool EhNumero(std::string_view texto) {
  const std::string_view s = SemBrancos(texto);
  size_t pos = 0;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
  const bool inteira = LeDigitos(s, pos);
  bool fracao = false;
  if (pos < s.size() && s[pos] == kSeparadorDecimal) {
    ++pos;
    fracao = LeDigitos(s, pos);
  }
  // Either side of the comma may be empty, so ",5" and "5," both pass, but a lone "," does not.
  if (!inteira && !fracao) return false;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    if (!LeDigitos(s, pos)) return false;
  }
  return pos == s.size();
}

bool EhInteiro(std::string_view texto) {
  std::string_view s = SemBrancos(texto);
  // std::from_chars accepts a leading '-' but not '+', so the plus is stripped here; "+-5" is then
  // refused by the digit check. Overflow comes back as an error code, so "2147483648" is false.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || !EhDigito(s.front())) return false;
  }
  int32_t valor;
  const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), valor);
  return erro == std::errc() && fim == s.data() + s.size();
}

bool EhData(std::string_view texto) {
  const std::string_view s = SemBrancos(texto);
  int partes[3];
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t inicio = pos;
    if (!LeDigitos(s, pos)) return false;
    const size_t largura = pos - inicio;
    // Day and month take one or two digits; the year takes exactly two or four.
    if ((i < 2 && largura > 2) || (i == 2 && largura != 2 && largura != 4)) return false;
    std::from_chars(s.data() + inicio, s.data() + pos, partes[i]);
    if (i < 2) {
      if (pos >= s.size() || s[pos] != '/') return false;
      ++pos;
    }
  }
  if (pos != s.size()) return false;
  const int dia = partes[0], mes = partes[1], ano = partes[2];
  if (mes < 1 || mes > 12 || dia < 1) return false;
  // A two-digit year is read as 20yy only for the leap check: "29/02/24" is valid, "29/02/23" is
  // not.
  return dia <= DiasDoMes(mes, ano < 100 ? 2000 + ano : ano);
}

std::string NumeroComPonto(double valor) {
  // Also false for NaN, which has no place in SQL text either.
  if (!(valor > 0)) return "0";
  char buf[64];
  // Without a format, to_chars picks the shorter of fixed and scientific notation, so 1e20 comes
  // out as "1e+20".
  const auto r = std::to_chars(buf, buf + sizeof buf, valor);
  return std::string(buf, r.ptr);
}

int UltimoDiaMes(int mes, int ano) {
  if (mes < 1 || mes > 12) throw std::invalid_argument("Mês inválido: " + std::to_string(mes));
  return DiasDoMes(mes, ano);
}

std::string DiferencaHoras(std::string_view inicio, std::string_view fim) {
  const int a = SegundosDoDia(inicio);
  const int b = SegundosDoDia(fim);
  if (a < 0) throw std::invalid_argument("Hora inválida: '" + std::string(inicio) + "'");
  if (b < 0) throw std::invalid_argument("Hora inválida: '" + std::string(fim) + "'");
  int diferenca = b - a;
  // Example: "9:00" to "10:00" gives 3600 s, then +86400 because "9:00" sorts after "10:00", and
  // the modulo brings it back to 01:00:00. "23:00" to "01:00" gives -79200+86400 = 7200, which is
  // 02:00:00.
  if (SemBrancos(inicio) > SemBrancos(fim)) diferenca += 24 * 3600;
  // Texts that sort differently from their values ("9:00" after "10:00")
  // would otherwise give a negative interval.
  diferenca = ((diferenca % 86400) + 86400) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", diferenca / 3600, diferenca / 60 % 60, diferenca % 60);
  return buf;
}

std::string NomeUnico() {
  // A version 4 GUID is random in all of its first 12 digits.
  thread_local std::mt19937_64 gerador{[] {
    std::random_device origem;
    std::seed_seq semente{origem(), origem(), origem(), origem()};
    return std::mt19937_64(semente);
  }()};
  // Keeping the low 48 bits gives exactly the 12 hexadecimal digits that %012llX prints,
  // zero-padded.
  const uint64_t bits = gerador() & 0xFFFFFFFFFFFFULL;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%012llX", static_cast<unsigned long long>(bits));
  return buf;
}

// An empty text still appends one empty piece, and a trailing separator appends an empty last
// piece.
void Separa(std::string_view texto, std::string_view separador, std::vector<std::string>& lista) {
  if (separador.empty()) {
    lista.emplace_back(texto);
    return;
  }
  for (;;) {
    const size_t pos = texto.find(separador);
    if (pos == std::string_view::npos) {
      lista.emplace_back(texto);
      return;
    }
    lista.emplace_back(texto.substr(0, pos));
    texto.remove_prefix(pos + separador.size());
  }
}

std::string SubstituiTudo(std::string_view texto, std::string_view de, std::string_view por) {
  if (de.empty()) return std::string(texto);
  std::string resultado;
  resultado.reserve(texto.size());
  for (;;) {
    const size_t pos = texto.find(de);
    if (pos == std::string_view::npos) break;
    resultado.append(texto.substr(0, pos));
    resultado.append(por);
    texto.remove_prefix(pos + de.size());
  }
  resultado.append(texto);
  return resultado;
}

std::string CortaTexto(std::string_view texto, int n) {
  const std::string_view s = SemBrancos(texto);
  // Example: with n = 2, "  ação " is trimmed to "ação" and cut to "aç", which is three bytes.
  if (n <= 0) return {};
  size_t pos = 0;
  for (int i = 0; i < n && pos < s.size(); ++i) ProximoCodigoUtf8(s, pos);
  return std::string(s.substr(0, pos));
}

bool NaLista(std::string_view texto, std::string_view lista) {
  for (;;) {
    const size_t pos = lista.find(',');
    // Items are compared as they stand, without trimming: in "a, b" the second item is " b". An
    // empty list matches only an empty text.
    if (lista.substr(0, pos) == texto) return true;
    if (pos == std::string_view::npos) return false;
    lista.remove_prefix(pos + 1);
  }
}

std::string Romano(int numero) {
  // clang-format off
  static constexpr std::array<std::pair<int, const char*>, 13> kValores = {{
      {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
      {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
  // clang-format on
  std::string resultado;
  for (const auto& [valor, simbolo] : kValores) {
    // Greedy from the largest value: 49 takes XL and then IX, giving "XLIX". Zero or a negative
    // number never enters the loop.
    while (numero >= valor) {
      resultado += simbolo;
      numero -= valor;
    }
  }
  return resultado;
}

}  // namespace kalmoro::data
