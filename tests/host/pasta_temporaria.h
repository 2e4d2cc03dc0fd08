/*
 * Test helpers. PastaTemporaria creates a unique folder with mkdtemp and registers it as the
 * program directory. Escreve and Le write and read raw bytes by names relative to that folder. The
 * destructor removes the folder and everything in it. Utf16ComBom builds the UTF-16 form of a
 * registry export from UTF-8 text, so tests can feed the reader that encoding.
 */
#pragma once
// A temporary program directory for one test: created empty, made the
// program directory (data::DefineDirPrograma), removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/paths.h"

namespace kalmoro::host::teste {

class PastaTemporaria {
 public:
  PastaTemporaria() {
    // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable.
    std::string modelo = (std::filesystem::temp_directory_path() / "kalmoro-host-XXXXXX").string();
    dir_ = ::mkdtemp(modelo.data());
    // dir_ ends in '/' so callers can concatenate names directly, as in dir() + "kalmoro.reg".
    dir_ += "/";
    data::DefineDirPrograma(dir_);
  }
  ~PastaTemporaria() {
    // Removal errors are swallowed so the destructor cannot throw.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

  void Escreve(const std::string& nome, const std::string& bytes) const {
    // Parent folders are created first so nested names such as temp/Log_Init.txt work.
    std::filesystem::create_directories(std::filesystem::path(dir_ + nome).parent_path());
    // Binary mode and truncation keep the bytes exact, including \r\n, and replace any earlier
    // content.
    std::ofstream(dir_ + nome, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Le(const std::string& nome) const {
    std::ifstream in(dir_ + nome, std::ios::binary);
    // A missing file yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string dir_;
};

// UTF-8 text -> UTF-16LE with a byte order mark, as regedit exports.
inline std::string Utf16ComBom(const std::string& ascii) {
  // Starts with FF FE, the little-endian byte order mark.
  std::string out = "\xFF\xFE";
  for (size_t i = 0; i < ascii.size();) {
    unsigned char c = static_cast<unsigned char>(ascii[i]);
    char32_t cp = c;
    int n = 1;
    // Lead bytes from 0xC0 to 0xDF start two-byte sequences, and 0xE0 and above are read as
    // three-byte ones. For example, "ç" (C3 A7) gives (0x03 << 6) | 0x27 = 0xE7.
    if (c >= 0xC0 && c < 0xE0) {
      cp = ((c & 0x1F) << 6) | (ascii[i + 1] & 0x3F);
      n = 2;
    } else if (c >= 0xE0) {
      cp = ((c & 0x0F) << 12) | ((ascii[i + 1] & 0x3F) << 6) | (ascii[i + 2] & 0x3F);
      n = 3;
    }
    // Each code point is written as two bytes, low byte first, so 0xE7 becomes E7 00.
    out += static_cast<char>(cp & 0xFF);
    out += static_cast<char>(cp >> 8);
    i += n;
  }
  return out;
}

}  // namespace kalmoro::host::teste
