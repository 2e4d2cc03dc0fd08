#pragma once
// Reads the shared protocol vectors (tests/vectors/*.hex: hex bytes separated
// by white space) as byte strings.
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace kalmoro::testes {

inline std::string LeVetorHex(const std::string& nome) {
  std::ifstream f(std::string(KALMORO_SOURCE_DIR) + "/tests/vectors/" + nome + ".hex");
  if (!f) throw std::runtime_error("vetor ausente: " + nome);
  std::stringstream ss;
  ss << f.rdbuf();
  std::string hex, bytes;
  for (char c : ss.str()) {
    if (std::isxdigit(static_cast<unsigned char>(c))) hex.push_back(c);
  }
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace kalmoro::testes
