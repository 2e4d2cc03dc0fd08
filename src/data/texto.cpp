#include "data/texto.h"

#include "data/cp1252.h"

namespace kalmoro::data {

char32_t Maiuscula(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0x80) return c;
  // Latin-1 letters (÷ is not a letter; ß and ÿ have no capital of the same offset)
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs (capital at the even code point), and the
  // windows-1252 letters among them (š, œ, ž)
  if (c >= 0x100 && c <= 0x137 && (c & 1)) return c - 1;
  if (c >= 0x139 && c <= 0x148 && !(c & 1)) return c - 1;
  if (c >= 0x14A && c <= 0x177 && (c & 1)) return c - 1;
  if (c == 0x17A || c == 0x17C || c == 0x17E) return c - 1;
  // Greek and Cyrillic basic letters
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

namespace {

char32_t Dobra(char32_t c) {
  switch (c) {
    case U'À':
    case U'Á':
    case U'Â':
    case U'Ã':
      return U'A';
    case U'Ç':
      return U'C';
    case U'È':
    case U'É':
    case U'Ê':
      return U'E';
    case U'Ì':
    case U'Í':
      return U'I';
    case U'Ò':
    case U'Ó':
    case U'Ô':
    case U'Õ':
      return U'O';
    case U'Ú':
    case U'Ü':
      return U'U';
    default:
      return c;
  }
}

}  // namespace

std::string RemoveAcentos(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  size_t pos = 0;
  while (pos < texto.size()) {
    const size_t inicio = pos;
    const char32_t c = ProximoCodigoUtf8(texto, pos);
    if (c == static_cast<char32_t>(-1)) {  // not UTF-8: kept as it is
      out.append(texto.substr(inicio, pos - inicio));
      continue;
    }
    AcrescentaUtf8(out, Dobra(Maiuscula(c)));
  }
  return out;
}

std::string Aspas(std::string_view texto) {
  std::string out;
  out.reserve(texto.size() + 2);
  out += '\'';
  for (char c : texto) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

std::string MaiusculasAscii(std::string_view texto) {
  std::string s(texto);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace kalmoro::data
