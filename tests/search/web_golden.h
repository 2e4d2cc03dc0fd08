#pragma once
// Golden files of the web search documents: tests/search/golden/<name>, kept
// as the windows-1252 bytes that go on the wire. With KALMORO_GOLDEN=escreve
// in the environment the files are written instead of compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "data/cp1252.h"

namespace kalmoro::teste {

inline void ConfereGolden(const std::string& nome, const std::string& textoUtf8) {
  const std::string caminho = std::string(KALMORO_SOURCE_DIR) + "/tests/search/golden/" + nome;
  const std::string bytes = data::Utf8ParaCp1252(textoUtf8);
  const char* modo = std::getenv("KALMORO_GOLDEN");
  if (modo != nullptr && std::string(modo) == "escreve") {
    std::ofstream(caminho, std::ios::binary) << bytes;
    return;
  }
  std::ifstream in(caminho, std::ios::binary);
  ASSERT_TRUE(in) << "sem o arquivo " << caminho;
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), bytes) << nome;
}

}  // namespace kalmoro::teste
