#pragma once
// The registry of the installation, kept as a file in the registry editor's
// export format ("kalmoro.reg"): "REGEDIT4" files in windows-1252 and
// "Windows Registry Editor Version 5.00" files in UTF-16LE with a byte order
// mark (UTF-8 is accepted too). Keys are full paths such as
// "HKEY_LOCAL_MACHINE\SOFTWARE\Norda\Biblioteca\TC"; key and value names are
// compared without regard to letter case, as the registry does.
//
// Values are kept as text: "Name"="text" (with \\ and \" escapes) as is,
// dword:0000001f as its decimal number; hex and other binary forms are kept
// but read as "not a text". The file remembers its encoding and line ends so
// that the one write the server makes (the layout migration) keeps them.
//
// A Registro is a plain value: not thread-safe, copy it or guard it.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kalmoro::host {

struct ValorRegistro {
  std::string nome;     // as written in the file
  std::string texto;    // UTF-8
  bool ehTexto = true;  // false for hex: forms, which the server does not read
  int linha = 0;        // where it was read (0: added in memory)
};

class Registro {
 public:
  enum class Codificacao { Ansi, Utf16, Utf8 };

  // Reads `caminho`. Throws ErroConfiguracao naming the file and line.
  static Registro LeArquivo(const std::string& caminho);
  // Parses file contents; `nome` is the file name used in error texts.
  static Registro Interpreta(const std::string& bytes, const std::string& nome);

  bool ExisteChave(const std::string& chave) const;
  // The value, or nothing when the key or the value is absent.
  const ValorRegistro* Valor(const std::string& chave, const std::string& nome) const;

  // Every value of a key, in name order (empty when the key is absent).
  std::vector<ValorRegistro> Valores(const std::string& chave) const;

  // Adds a key with its values at the end of the file (the only change the
  // server makes). Values are written as "Name"="text".
  void AcrescentaChave(const std::string& chave,
                       const std::vector<std::pair<std::string, std::string>>& valores);

  // Writes the file back in the encoding and line ends it was read with:
  // a temporary file beside it, then renamed over it, keeping its permissions.
  void Grava(const std::string& caminho) const;

  // The file contents as Grava would write them.
  std::string Bytes() const;

  Codificacao codificacao() const { return codificacao_; }
  const std::string& nome() const { return nome_; }

 private:
  struct Chave {
    std::string caminho;
    std::map<std::string, ValorRegistro> valores;  // by lower-cased name
  };

  std::string nome_;
  Codificacao codificacao_ = Codificacao::Ansi;
  bool bomUtf8_ = false;
  std::string quebra_ = "\r\n";
  std::string texto_;                    // the whole file as UTF-8, header included
  std::map<std::string, Chave> chaves_;  // by lower-cased path
};

// Lower-cases ASCII letters: registry names are case-insensitive.
std::string Minusculas(std::string s);

}  // namespace kalmoro::host
