/*
 * Implements the per-test database fixture. SetUp makes a unique program folder in the system temp
 * directory and opens either a SQLite file there or a freshly created PostgreSQL schema. It then
 * creates the library schema and installs that configuration for the pool and the SQL dialect.
 * TearDown closes the pool, drops the schema and deletes the folder, ignoring failures in both.
 */
#include "support/banco_teste.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/connection.h"
#include "data/dialect.h"
#include "data/paths.h"
#include "data/schema.h"

namespace kalmoro::teste {
namespace {

// Together with the process id, this gives every test in every process its own folder and schema
// name, such as "4242_0" then "4242_1".
std::atomic<int> g_contador{0};

std::string PgConninfo() {
  const char* pg = std::getenv("KALMORO_TEST_PG");
  return pg ? pg : "";
}

}  // namespace

std::string NomeMotor(const ::testing::TestParamInfo<data::Motor>& info) {
  return info.param == data::Motor::SQLite ? "SQLite" : "PostgreSQL";
}

void BancoTeste::SetUp() {
  if (postgres() && PgConninfo().empty()) GTEST_SKIP() << "KALMORO_TEST_PG not set";
  const std::string unico = std::to_string(getpid()) + "_" + std::to_string(g_contador++);
  dir_ = (std::filesystem::temp_directory_path() / ("kalmoro_teste_" + unico)).string() + "/";
  // Clears any leftover folder of the same name, for example one left by an earlier process with
  // the same id.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  data::DefineDirPrograma(dir_);

  config_ = data::ConfigBanco{};
  config_.motor = GetParam();
  if (postgres()) {
    config_.conexao = PgConninfo();
    esquema_ = "t_" + unico;
    auto c = data::OpenConnection(config_);
    // A program killed before its TearDown leaves its schema behind, and a
    // later program may get the same process id.
    c->ExecuteScript("drop schema if exists " + esquema_ + " cascade; create schema " + esquema_);
    config_.esquema = esquema_;
  } else {
    config_.conexao = dir_ + "biblioteca.db";
    config_.criaArquivo = true;
  }
  {
    // The connection closes at the end of this block, before the pool is configured.
    auto c = data::OpenConnection(config_);
    data::CriaBiblioteca(*c);
  }
  // Only this first connection opens with criaArquivo set; the configuration the pool gets has it
  // off.
  config_.criaArquivo = false;
  data::ConfiguraBanco(config_);
  data::ConfiguraDialeto(postgres() ? data::kIndicePG : data::kIndiceSQLite);
}

void BancoTeste::TearDown() {
  // Closes the pool first, so that pooled connections are gone before their schema and folder are
  // removed.
  data::EncerraBanco();
  if (!esquema_.empty()) {
    try {
      // Connects without the schema being dropped; errors are swallowed so that cleanup never
      // fails a test.
      data::ConfigBanco semEsquema = config_;
      semEsquema.esquema.clear();
      auto c = data::OpenConnection(semEsquema);
      c->ExecuteScript("drop schema if exists " + esquema_ + " cascade");
    } catch (...) {
    }
  }
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

std::string BancoTeste::LogErros() const {
  // If the log was never written, the stream copies nothing and "" is returned.
  std::ifstream in(dir_ + "temp/LogError.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace kalmoro::teste
