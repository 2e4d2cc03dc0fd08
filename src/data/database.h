#pragma once
// The library database as the rest of the server sees it: which engine, the
// connection pool behind every query function, and the dialect values that
// SQL text is built with.
//
// ConfiguraBanco and ConfiguraDialeto run once at start-up on the main thread
// (tests may call them again between tests); everything else is safe from any
// thread.
#include <chrono>
#include <cstddef>
#include <string>

namespace kalmoro::data {

enum class Motor { SQLite, PostgreSQL };

// Values of IndiceConexao. 0-2 name the engines of the Windows server and
// are refused at start-up on Linux; 3 and 4 are this server's.
inline constexpr int kIndiceADO = 0;
inline constexpr int kIndiceIBX = 1;
inline constexpr int kIndiceODAC = 2;
inline constexpr int kIndicePG = 3;
inline constexpr int kIndiceSQLite = 4;

struct ConfigBanco {
  Motor motor = Motor::SQLite;
  std::string conexao;  // SQLite: path of the database file; PostgreSQL: libpq conninfo or URI
  std::string usuario;  // UsuBase: added to the PostgreSQL login when not empty
  std::string senha;    // SenhaBase
  std::size_t maxConexoes = 100;
  std::chrono::seconds ociosidade{60};        // an idle connection is closed after this
  std::chrono::milliseconds esperaPoolCheio{1000};  // a full pool is checked again after this
};

// Sets up the pool for the main connection. Opens nothing yet.
void ConfiguraBanco(const ConfigBanco& config);

// Opens one connection of the main kind and gives it back to the pool.
// Throws with the engine's message when the database cannot be reached.
void AbreConexaoInicial();

// Number of connections currently held by the pool (busy and idle).
std::size_t TamanhoPool();

// Closes every idle connection and refuses new ones (shutdown).
void EncerraBanco();

Motor MotorAtual();
int IndiceConexao();  // kIndicePG or kIndiceSQLite once configured

// UsuBase: the database user, written before stored functions where the
// engine has schemas (PostgreSQL); empty on SQLite.
std::string UsuBase();

}  // namespace kalmoro::data
