/*
 * Reads a registry-export file into a map of keys and values, and writes it back with the encoding
 * and line ends it came in. Interpreta picks the encoding from a byte order mark or from UTF-8
 * validity, converts the whole file to UTF-8 in texto_, splits it into lines, checks the header,
 * then parses key and value lines into chaves_. texto_ stays the text of the file, so
 * AcrescentaChave appends both to the map and to texto_, and Bytes and Grava convert texto_ back.
 * Lookups normalise and lower-case paths the same way parsing does.
 */
#include "host/registro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "data/cp1252.h"
#include "host/erro_configuracao.h"

namespace kalmoro::host {
namespace {

constexpr char kCabecalho4[] = "REGEDIT4";
constexpr char kCabecalho5[] = "Windows Registry Editor Version 5.00";

bool Utf8Valido(const std::string& s) {
  size_t pos = 0;
  while (pos < s.size()) {
    // The all-ones code from ProximoCodigoUtf8 is taken here as an invalid sequence; pos is
    // advanced by that call.
    if (data::ProximoCodigoUtf8(s, pos) == static_cast<char32_t>(0xFFFFFFFF)) return false;
  }
  return true;
}

// UTF-16LE without its mark -> UTF-8; an unpaired surrogate is an error.
bool Utf16ParaUtf8(const std::string& bytes, std::string& out) {
  // An odd byte count cannot be UTF-16.
  if (bytes.size() % 2 != 0) return false;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    // Little-endian: the first byte of each pair is the low byte.
    char32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate needs a low one right after it. Example: D83D DE00 gives 0x10000 + (0x3D
      // << 10) + 0x200 = 0x1F600.
      if (i + 3 >= bytes.size()) return false;
      const char32_t b =
          static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
      if (b < 0xDC00 || b > 0xDFFF) return false;
      u = 0x10000 + ((u - 0xD800) << 10) + (b - 0xDC00);
      // Skips the low surrogate; the loop step skips the high one.
      i += 2;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return false;
    }
    data::AcrescentaUtf8(out, u);
  }
  return true;
}

std::string Utf8ParaUtf16(const std::string& s) {
  std::string out;
  auto poe = [&](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  size_t pos = 0;
  while (pos < s.size()) {
    char32_t cp = data::ProximoCodigoUtf8(s, pos);
    // Undecodable input becomes '?' so converting for a write never fails.
    if (cp == static_cast<char32_t>(0xFFFFFFFF)) cp = '?';
    // Codes above the BMP are split back into a pair: 0x1F600 becomes 0xF600, then 0xD83D and
    // 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      poe(0xD800 + (cp >> 10));
      poe(0xDC00 + (cp & 0x3FF));
    } else {
      poe(cp);
    }
  }
  return out;
}

std::string Apara(const std::string& s) {
  const auto ini = s.find_first_not_of(" \t");
  if (ini == std::string::npos) return "";
  const auto fim = s.find_last_not_of(" \t");
  return s.substr(ini, fim - ini + 1);
}

bool ComecaCom(const std::string& s, const std::string& p) {
  // Case-insensitive prefix test, used for headers, key roots and value types.
  return s.size() >= p.size() && Minusculas(s.substr(0, p.size())) == Minusculas(p);
}

// Registry paths: abbreviations expanded, no trailing backslash, lower-cased
// for lookups.
std::string NormalizaChave(std::string c) {
  c = Apara(c);
  while (!c.empty() && c.back() == '\\') c.pop_back();
  // Only the root is expanded, case kept: "HKLM\Software" becomes "HKEY_LOCAL_MACHINE\Software";
  // substr(4) keeps the backslash.
  if (ComecaCom(c, "HKLM\\") || Minusculas(c) == "hklm") c = "HKEY_LOCAL_MACHINE" + c.substr(4);
  if (ComecaCom(c, "HKCU\\") || Minusculas(c) == "hkcu") c = "HKEY_CURRENT_USER" + c.substr(4);
  return c;
}

// Reads a quoted string starting at s[pos] == '"'; leaves pos after the
// closing quote. Returns false when the string is not closed.
bool LeAspas(const std::string& s, size_t& pos, std::string& out) {
  ++pos;
  while (pos < s.size()) {
    const char c = s[pos];
    if (c == '\\' && pos + 1 < s.size() && (s[pos + 1] == '\\' || s[pos + 1] == '"')) {
      out += s[pos + 1];
      pos += 2;
    } else if (c == '"') {
      ++pos;
      return true;
    } else {
      out += c;
      ++pos;
    }
  }
  return false;
}

// The inverse of LeAspas: text escaped here reads back unchanged.
std::string Escapa(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

bool SoHex(const std::string& s) {
  // An empty string does not count as hex, so "dword:" alone is rejected.
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::string Minusculas(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

Registro Registro::LeArquivo(const std::string& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  // errno is read right after the failed open to tell a missing file from other failures.
  if (!in) {
    throw ErroConfiguracao(caminho, 0,
                           errno == ENOENT ? "arquivo não encontrado"
                                           : std::string("não foi possível ler: ") + std::strerror(errno));
  }
  std::ostringstream conteudo;
  conteudo << in.rdbuf();
  if (in.bad()) throw ErroConfiguracao(caminho, 0, "não foi possível ler o arquivo");
  return Interpreta(conteudo.str(), caminho);
}

Registro Registro::Interpreta(const std::string& bytes, const std::string& nome) {
  Registro r;
  r.nome_ = nome;
  // Order of the checks: FF FE means UTF-16LE; EF BB BF means UTF-8 with a mark; valid UTF-8 not
  // starting with REGEDIT4 is UTF-8; anything else is taken as windows-1252.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    r.codificacao_ = Codificacao::Utf16;
    if (!Utf16ParaUtf8(bytes.substr(2), r.texto_)) {
      throw ErroConfiguracao(nome, 0, "texto UTF-16 inválido");
    }
  } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    r.codificacao_ = Codificacao::Utf8;
    r.bomUtf8_ = true;
    r.texto_ = bytes.substr(3);
    if (!Utf8Valido(r.texto_)) throw ErroConfiguracao(nome, 0, "texto UTF-8 inválido");
  } else if (Utf8Valido(bytes) && !ComecaCom(bytes, kCabecalho4)) {
    r.codificacao_ = Codificacao::Utf8;
    r.texto_ = bytes;
  } else if (Utf8Valido(bytes)) {
    // A REGEDIT4 file edited on this system may well be UTF-8 already; a real
    // windows-1252 text with accents is almost never valid UTF-8.
    bool soAscii = true;
    for (unsigned char c : bytes) soAscii = soAscii && c < 0x80;
    // An all-ASCII REGEDIT4 file stays Ansi, so a later write goes back as windows-1252; one with
    // non-ASCII valid UTF-8 stays UTF-8.
    r.codificacao_ = soAscii ? Codificacao::Ansi : Codificacao::Utf8;
    r.texto_ = bytes;
  } else {
    r.codificacao_ = Codificacao::Ansi;
    r.texto_ = data::Cp1252ParaUtf8(bytes);
  }

  // Split into lines, remembering the line end of the file.
  std::vector<std::string> linhas;
  {
    size_t ini = 0;
    bool viuCrLf = false, viuLf = false;
    // The <= gives a file ending in a line break a last, empty line, which the parser skips.
    while (ini <= r.texto_.size()) {
      size_t fim = r.texto_.find('\n', ini);
      std::string linha = r.texto_.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
      if (!linha.empty() && linha.back() == '\r') {
        linha.pop_back();
        viuCrLf = true;
      } else if (fim != std::string::npos) {
        viuLf = true;
      }
      linhas.push_back(linha);
      if (fim == std::string::npos) break;
      ini = fim + 1;
    }
    // LF only when no line ended in CRLF; a mixed file or one with no line break at all gets CRLF.
    r.quebra_ = (viuLf && !viuCrLf) ? "\n" : "\r\n";
  }

  size_t i = 0;
  while (i < linhas.size() && Apara(linhas[i]).empty()) ++i;
  if (i == linhas.size()) throw ErroConfiguracao(nome, 0, "arquivo vazio");
  {
    const std::string cab = Apara(linhas[i]);
    if (cab != kCabecalho4 && cab != kCabecalho5) {
      throw ErroConfiguracao(
          nome, static_cast<int>(i + 1),
          std::string("cabeçalho \"") + kCabecalho4 + "\" ou \"" + kCabecalho5 + "\" esperado");
    }
  }

  Chave* atual = nullptr;
  for (++i; i < linhas.size(); ++i) {
    // Errors name the first physical line, also for joined continuation lines.
    const int numero = static_cast<int>(i + 1);
    std::string linha = Apara(linhas[i]);
    // Long hex values continue on the next line after a trailing backslash.
    while (!linha.empty() && linha.back() == '\\' && i + 1 < linhas.size() &&
           (linha.find("\"=hex") != std::string::npos || linha.rfind("@=hex", 0) == 0)) {
      linha.pop_back();
      linha += Apara(linhas[++i]);
    }
    if (linha.empty() || linha[0] == ';') continue;

    if (linha[0] == '[') {
      if (linha.back() != ']') throw ErroConfiguracao(nome, numero, "falta \"]\" no nome da chave");
      std::string caminho = linha.substr(1, linha.size() - 2);
      // "[-path]" deletes the key and every subkey read so far: "[-HKLM\A]" removes "a" and "a\b"
      // but not "ab".
      const bool apaga = !caminho.empty() && caminho[0] == '-';
      if (apaga) caminho = caminho.substr(1);
      caminho = NormalizaChave(caminho);
      if (!ComecaCom(caminho, "HKEY_")) {
        throw ErroConfiguracao(nome, numero, "nome de chave inválido: [" + caminho + "]");
      }
      if (apaga) {
        const std::string prefixo = Minusculas(caminho);
        for (auto it = r.chaves_.begin(); it != r.chaves_.end();) {
          if (it->first == prefixo || it->first.rfind(prefixo + "\\", 0) == 0) {
            it = r.chaves_.erase(it);
          } else {
            ++it;
          }
        }
        // Value lines after a deletion have no key and fail below as outside a key.
        atual = nullptr;
        continue;
      }
      // A key that appears twice is merged: its later values replace earlier ones of the same
      // name.
      atual = &r.chaves_[Minusculas(caminho)];
      atual->caminho = caminho;
      continue;
    }

    if (!atual) throw ErroConfiguracao(nome, numero, "valor fora de uma chave: " + linha);

    std::string nomeValor;
    size_t pos = 0;
    if (linha[0] == '@') {
      // "@" is the default value, stored under the empty name.
      pos = 1;
    } else if (linha[0] == '"') {
      if (!LeAspas(linha, pos, nomeValor))
        throw ErroConfiguracao(nome, numero, "aspas não fechadas no nome do valor");
    } else {
      throw ErroConfiguracao(nome, numero, "linha não reconhecida: " + linha);
    }
    while (pos < linha.size() && (linha[pos] == ' ' || linha[pos] == '\t')) ++pos;
    if (pos >= linha.size() || linha[pos] != '=') {
      throw ErroConfiguracao(nome, numero, "falta \"=\" depois do nome do valor \"" + nomeValor + "\"");
    }
    ++pos;
    while (pos < linha.size() && (linha[pos] == ' ' || linha[pos] == '\t')) ++pos;
    const std::string resto = linha.substr(pos);

    ValorRegistro v;
    v.nome = nomeValor;
    v.linha = numero;
    if (!resto.empty() && resto[0] == '"') {
      size_t p = 0;
      if (!LeAspas(resto, p, v.texto)) {
        throw ErroConfiguracao(nome, numero, "aspas não fechadas no valor \"" + nomeValor + "\"");
      }
      const std::string depois = Apara(resto.substr(p));
      // Only a comment may follow a quoted value.
      if (!depois.empty() && depois[0] != ';') {
        throw ErroConfiguracao(nome, numero, "texto depois do valor \"" + nomeValor + "\": " + depois);
      }
    } else if (resto == "-") {
      // "name"=- removes a value read earlier in the same key.
      atual->valores.erase(Minusculas(nomeValor));
      continue;
    } else if (ComecaCom(resto, "dword:")) {
      std::string hex = Apara(resto.substr(6));
      if (const auto c = hex.find(';'); c != std::string::npos) hex = Apara(hex.substr(0, c));
      // At most 8 hex digits, so the number fits 32 bits: dword:0000001f is stored as "31".
      if (!SoHex(hex) || hex.size() > 8) {
        throw ErroConfiguracao(nome, numero, "número dword inválido no valor \"" + nomeValor + "\"");
      }
      v.texto = std::to_string(std::stoul(hex, nullptr, 16));
    } else if (ComecaCom(resto, "hex")) {
      v.ehTexto = false;
      // Hex forms are kept raw, "hex:" prefix included, and marked as not text.
      v.texto = resto;
    } else {
      throw ErroConfiguracao(nome, numero, "valor inválido para \"" + nomeValor + "\": " + resto);
    }
    atual->valores[Minusculas(nomeValor)] = std::move(v);
  }
  return r;
}

bool Registro::ExisteChave(const std::string& chave) const {
  return chaves_.count(Minusculas(NormalizaChave(chave))) > 0;
}

const ValorRegistro* Registro::Valor(const std::string& chave, const std::string& nome) const {
  // Normalised and lower-cased exactly as the parser stores paths, so "hklm\x\" finds
  // "HKEY_LOCAL_MACHINE\X".
  const auto it = chaves_.find(Minusculas(NormalizaChave(chave)));
  if (it == chaves_.end()) return nullptr;
  const auto v = it->second.valores.find(Minusculas(nome));
  return v == it->second.valores.end() ? nullptr : &v->second;
}

std::vector<ValorRegistro> Registro::Valores(const std::string& chave) const {
  std::vector<ValorRegistro> out;
  const auto it = chaves_.find(Minusculas(NormalizaChave(chave)));
  if (it == chaves_.end()) return out;
  // The map is ordered by lower-cased name, so values come back in that order.
  for (const auto& [_, v] : it->second.valores) out.push_back(v);
  return out;
}

void Registro::AcrescentaChave(const std::string& chave,
                               const std::vector<std::pair<std::string, std::string>>& valores) {
  const std::string caminho = NormalizaChave(chave);
  Chave& c = chaves_[Minusculas(caminho)];
  c.caminho = caminho;
  // If the text does not end in a line break one is added first, then another, so the new key
  // follows a blank line.
  if (!texto_.empty() && texto_.back() != '\n') texto_ += quebra_;
  texto_ += quebra_ + "[" + caminho + "]" + quebra_;
  for (const auto& [nome, texto] : valores) {
    // The name and text are escaped so a later Interpreta reads the same strings; the stored
    // values keep linha 0.
    texto_ += "\"" + Escapa(nome) + "\"=\"" + Escapa(texto) + "\"" + quebra_;
    ValorRegistro v;
    v.nome = nome;
    v.texto = texto;
    c.valores[Minusculas(nome)] = v;
  }
}

std::string Registro::Bytes() const {
  switch (codificacao_) {
    case Codificacao::Ansi:
      return data::Utf8ParaCp1252(texto_);
    case Codificacao::Utf16:
      return "\xFF\xFE" + Utf8ParaUtf16(texto_);
    case Codificacao::Utf8:
      return (bomUtf8_ ? "\xEF\xBB\xBF" : "") + texto_;
  }
  return texto_;
}

void Registro::Grava(const std::string& caminho) const {
  const std::string bytes = Bytes();
  struct stat info {};
  // The current file's mode and owner, when it exists, are copied to the temporary file.
  const bool temInfo = ::stat(caminho.c_str(), &info) == 0;
  std::string temp = caminho + ".XXXXXX";
  // mkstemp replaces the X's and creates the file in the target's folder, so the rename stays
  // within one file system.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw std::runtime_error("não foi possível criar " + temp + ": " + std::strerror(errno));
  auto falha = [&](const std::string& oque) {
    const std::string erro = oque + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    throw std::runtime_error(erro);
  };
  if (temInfo) {
    if (::fchmod(fd, info.st_mode & 07777) != 0) falha("não foi possível ajustar as permissões de " + temp);
    // EPERM is tolerated: a process that may not give the file away keeps its own ownership.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0 && errno != EPERM) {
      falha("não foi possível ajustar o dono de " + temp);
    }
  }
  size_t escrito = 0;
  // write may write less than asked; the loop resumes at the offset and retries on EINTR.
  while (escrito < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + escrito, bytes.size() - escrito);
    if (n < 0) {
      if (errno == EINTR) continue;
      falha("não foi possível gravar " + temp);
    }
    escrito += static_cast<size_t>(n);
  }
  // The contents are flushed to disk before the rename makes them visible under the real name.
  if (::fsync(fd) != 0) falha("não foi possível gravar " + temp);
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    throw std::runtime_error("não foi possível gravar " + temp + ": " + std::strerror(errno));
  }
  // On failure the original stays untouched and the temporary file is removed.
  if (::rename(temp.c_str(), caminho.c_str()) != 0) {
    // The message is copied before unlink, which can change errno.
    const std::string erro = std::strerror(errno);
    ::unlink(temp.c_str());
    throw std::runtime_error("não foi possível substituir " + caminho + ": " + erro);
  }
}

}  // namespace kalmoro::host
