/*
 * Reads CHAVE from an INI-style file. The whole file is loaded, a UTF-8 byte-order mark is
 * dropped, and text that is not valid UTF-8 is converted from windows-1252. Lines are then scanned
 * in order while the current section is tracked. Every malformed line is an ErroConfiguracao
 * carrying the file path and line number, even outside [REGISTRO].
 */
#include "host/bib_ini.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/cp1252.h"
#include "host/erro_configuracao.h"
#include "host/registro.h"

namespace kalmoro::host {
namespace {

std::string Apara(const std::string& s) {
  // '\r' is stripped too, so files with CRLF line ends parse the same way.
  const auto ini = s.find_first_not_of(" \t\r");
  if (ini == std::string::npos) return "";
  return s.substr(ini, s.find_last_not_of(" \t\r") - ini + 1);
}

bool Utf8Valido(const std::string& s) {
  size_t pos = 0;
  while (pos < s.size()) {
    if (data::ProximoCodigoUtf8(s, pos) == static_cast<char32_t>(0xFFFFFFFF)) return false;
  }
  return true;
}

}  // namespace

std::string LeChaveBibIni(const std::string& caminho) {
  std::error_code ec;
  // exists with an error code also reports false when the check itself fails, and that case
  // likewise yields the default.
  if (!std::filesystem::exists(caminho, ec)) return kChavePadrao;
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw ErroConfiguracao(caminho, 0, std::string("não foi possível ler: ") + std::strerror(errno));
  std::ostringstream buf;
  buf << in.rdbuf();
  std::string texto = buf.str();
  if (texto.compare(0, 3, "\xEF\xBB\xBF") == 0) texto = texto.substr(3);
  // Written on Windows, the file is windows-1252.
  if (!Utf8Valido(texto)) texto = data::Cp1252ParaUtf8(texto);

  std::istringstream linhas(texto);
  std::string linha, secao, chave;
  bool achou = false;
  // numero counts every line, including blank lines and comments, so error numbers match the file.
  for (int numero = 1; std::getline(linhas, linha); ++numero) {
    linha = Apara(linha);
    if (linha.empty() || linha[0] == ';' || linha[0] == '#') continue;
    if (linha[0] == '[') {
      if (linha.back() != ']') throw ErroConfiguracao(caminho, numero, "falta \"]\" no nome da seção");
      secao = Minusculas(Apara(linha.substr(1, linha.size() - 2)));
      continue;
    }
    // Any other line must contain '=', in any section and even before the first section header.
    const auto igual = linha.find('=');
    if (igual == std::string::npos) {
      throw ErroConfiguracao(caminho, numero, "linha sem \"=\": " + linha);
    }
    // Section and key names compare case-insensitively. Only the first CHAVE in [registro] is
    // taken: a later one is ignored, even when the first was empty.
    if (secao == "registro" && Minusculas(Apara(linha.substr(0, igual))) == "chave" && !achou) {
      chave = Apara(linha.substr(igual + 1));
      achou = true;
      // A backslash would split the key paths that ConfigBase builds from CHAVE.
      if (chave.find('\\') != std::string::npos || chave.find(']') != std::string::npos) {
        throw ErroConfiguracao(caminho, numero, "CHAVE não pode conter \"\\\" nem \"]\": " + chave);
      }
    }
  }
  // "CHAVE=" with nothing after it falls back to the default.
  return achou && !chave.empty() ? chave : kChavePadrao;
}

}  // namespace kalmoro::host
