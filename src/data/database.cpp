#include "data/database.h"

#include <sqlite3.h>

#include <stdexcept>

// Placeholder until the connection pool lands: SQLite only, no pooling.
namespace kalmoro::data {
namespace {
ConfigBanco g_config;
}
void ConfiguraBanco(const ConfigBanco& config) { g_config = config; }
void AbreConexaoInicial() {
  if (g_config.motor != Motor::SQLite) throw std::runtime_error("PostgreSQL not available yet");
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(g_config.conexao.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string erro = rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(erro);
}
std::size_t TamanhoPool() { return 0; }
void EncerraBanco() {}
Motor MotorAtual() { return g_config.motor; }
int IndiceConexao() { return g_config.motor == Motor::SQLite ? kIndiceSQLite : kIndicePG; }
std::string UsuBase() { return g_config.motor == Motor::SQLite ? "" : g_config.usuario; }
}  // namespace kalmoro::data
