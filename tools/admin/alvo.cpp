/*
 * Turns a kalmoro-admin target string into a database configuration and prepares an empty library
 * there. CriaBibliotecaVazia refuses to replace an existing library unless forced. A forced SQLite
 * run deletes the file, and a forced PostgreSQL run drops the tables the library script creates
 * before the library is created again.
 */
#include "alvo.h"

#include <filesystem>
#include <regex>
#include <stdexcept>

#include "data/connection.h"
#include "data/schema.h"

namespace kalmoro::admin {

data::ConfigBanco ConfigDoAlvo(const std::string& alvo) {
  data::ConfigBanco c;
  // Any '=' counts as libpq key=value text. So "host=db dbname=bib" goes to PostgreSQL,
  // "/tmp/bib.db" goes to SQLite, and a file path containing '=' would also be taken as
  // PostgreSQL.
  const bool pg = alvo.rfind("postgresql://", 0) == 0 || alvo.rfind("postgres://", 0) == 0 ||
                  alvo.find('=') != std::string::npos;
  c.motor = pg ? data::Motor::PostgreSQL : data::Motor::SQLite;
  c.conexao = alvo;
  c.criaArquivo = !pg;
  return c;
}

void CriaBibliotecaVazia(const data::ConfigBanco& config, bool forcar) {
  if (config.motor == data::Motor::SQLite) {
    std::error_code ec;
    if (std::filesystem::exists(config.conexao, ec)) {
      if (!forcar) throw std::runtime_error(config.conexao + " already exists (use --force to replace it)");
      // Also removes the -wal and -shm side files, so that a stale journal is not applied to the
      // new file.
      for (const char* sufixo : {"", "-wal", "-shm"}) std::filesystem::remove(config.conexao + sufixo, ec);
    }
    const auto pai = std::filesystem::path(config.conexao).parent_path();
    if (!pai.empty()) std::filesystem::create_directories(pai, ec);
  }
  auto conexao = data::OpenConnection(config);
  if (config.motor == data::Motor::PostgreSQL && data::ExisteBiblioteca(*conexao)) {
    if (!forcar) throw std::runtime_error("the database already holds a library (use --force to replace it)");
    // Forced: the tables this schema creates go, with what depends on them.
    const std::string script = data::ScriptBiblioteca(data::Motor::PostgreSQL);
    // Collects the name of each CREATE TABLE in the script. CASCADE lets each table go even while
    // other objects depend on it.
    const std::regex tabela(R"(CREATE TABLE (\w+))");
    std::string drops;
    for (std::sregex_iterator it(script.begin(), script.end(), tabela), fim; it != fim; ++it) {
      drops += "DROP TABLE IF EXISTS " + (*it)[1].str() + " CASCADE;\n";
    }
    conexao->ExecuteScript(drops);
  }
  data::CriaBiblioteca(*conexao);
}

bool LeNumero(const std::string& texto, long long& valor) {
  try {
    size_t fim = 0;
    valor = std::stoll(texto, &fim);
    // stoll skips leading blanks and stops at the first non-digit. So "12" gives true, while "12x"
    // stops after 2 characters out of 3 and gives false. Empty or out-of-range text throws, which
    // also gives false.
    return fim == texto.size();
  } catch (...) {
    return false;
  }
}

}  // namespace kalmoro::admin
