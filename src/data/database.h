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
  // PostgreSQL: the schema that holds the library, put first in every
  // session's search path and written before stored functions (UsuBase).
  // Empty: the login's own search path decides (a schema named like the user
  // when one exists, else "public").
  std::string esquema;
  bool criaArquivo = false;  // SQLite: create the file when missing (kalmoro-admin)
};

// The pool limits of a normal and of a reduced installation (Inst_PoolReduzido).
void AplicaLimitesPool(ConfigBanco& config, bool poolReduzido);

// Sets up the pool for the main connection. Opens nothing yet.
void ConfiguraBanco(const ConfigBanco& config);

// Opens one connection of the main kind and gives it back to the pool.
// Throws with the engine's message when the database cannot be reached.
void AbreConexaoInicial();

// Number of connections currently held by the pool (busy and idle).
std::size_t TamanhoPool();

// Closes every idle connection and refuses new ones (shutdown).
void EncerraBanco();

// Closes every idle connection and goes on serving: the next calls open
// fresh ones (after a database failure). Connections in use are untouched.
void EsvaziaPool();

Motor MotorAtual();
int IndiceConexao();  // kIndicePG or kIndiceSQLite once configured

// UsuBase: the owner of the library's stored functions, written before them
// where the engine has schemas. On PostgreSQL it is the library's schema:
// ConfigBanco::esquema when set, else the schema a session of the login
// creates objects in (current_schema(), asked once). Empty on SQLite.
std::string UsuBase();

// A stored routine's name as SQL text calls it: UsuBase() + "." + nome where
// UsuBase() is not empty, else nome alone.
std::string RotinaBanco(const std::string& nome);

// The configuration in force (copies; for tools and the transaction scope).
ConfigBanco ConfigAtual();

}  // namespace kalmoro::data
