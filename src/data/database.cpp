/*
 * Keeps the process-wide database state behind g_mutex: the configuration, the current Pool and
 * the cached PostgreSQL schema. Every query function obtains its connection from that pool.
 * ConfiguraBanco must run before anything else, because otherwise PoolAtual throws
 * ConnectionError. A thread-local pointer lets one call share a single leased connection across
 * nested queries through ConexaoDaChamada and ConexaoDaConsulta.
 */
#include "data/database.h"

#include <memory>
#include <mutex>

#include "data/erro_banco.h"
#include "data/pg_connection.h"
#include "data/pool.h"
#include "data/sqlite_connection.h"

namespace kalmoro::data {
namespace {

std::mutex g_mutex;
ConfigBanco g_config;
std::shared_ptr<Pool> g_pool;
std::string g_esquemaAtual;  // PostgreSQL: current_schema(), asked once per configuration

std::shared_ptr<Pool> PoolAtual() {
  std::lock_guard lock(g_mutex);
  if (!g_pool) throw ConnectionError("O banco de dados não foi configurado");
  return g_pool;
}

}  // namespace

std::unique_ptr<Connection> OpenConnection(const ConfigBanco& config) {
  // Every engine other than SQLite is opened as PostgreSQL.
  if (config.motor == Motor::SQLite) return OpenSqlite(config.conexao, config.criaArquivo);
  return OpenPostgres(config);
}

void AplicaLimitesPool(ConfigBanco& config, bool poolReduzido) {
  config.maxConexoes = poolReduzido ? 30 : 100;
  config.ociosidade = std::chrono::seconds(poolReduzido ? 300 : 60);
  config.esperaPoolCheio = std::chrono::milliseconds(1000);
}

void ConfiguraBanco(const ConfigBanco& config) {
  // The factory captures a copy of config, so the pool keeps opening connections with these
  // settings whatever g_config later becomes.
  auto pool = std::make_shared<Pool>([config] { return OpenConnection(config); }, config.maxConexoes,
                                     config.ociosidade, config.esperaPoolCheio);
  std::shared_ptr<Pool> old;
  {
    std::lock_guard lock(g_mutex);
    g_config = config;
    // Cleared so that UsuBase asks the new database for its schema again.
    g_esquemaAtual.clear();
    old = std::move(g_pool);
    g_pool = std::move(pool);
  }
  // The old pool is closed outside the lock, so that its shutdown does not block other threads
  // that read the globals.
  if (old) old->Close();
}

PooledConnection ObtemConexao() {
  return PoolAtual()->Acquire();
}

namespace {
// Set only by the outermost ConexaoDaChamada on this thread and cleared by that same instance.
thread_local Connection* t_conexaoDaChamada = nullptr;
}  // namespace

ConexaoDaChamada::ConexaoDaChamada() {
  // A nested scope on the same thread leases nothing and leaves conexao_ empty, so its destructor
  // does not clear the outer scope's pointer.
  if (!t_conexaoDaChamada) {
    conexao_ = ObtemConexao();
    t_conexaoDaChamada = &*conexao_;
  }
}

ConexaoDaChamada::~ConexaoDaChamada() {
  if (conexao_) t_conexaoDaChamada = nullptr;
}

bool EmConexaoDaChamada() {
  return t_conexaoDaChamada != nullptr;
}

PooledConnection ConexaoDaConsulta() {
  // Inside a call scope, queries share the scope's connection instead of leasing a second one.
  if (t_conexaoDaChamada) return PooledConnection::Sublease(*t_conexaoDaChamada);
  return ObtemConexao();
}

void AbreConexaoInicial() {
  // The leased connection is dropped at once, which returns it to the pool.
  ObtemConexao();
}

std::size_t TamanhoPool() {
  // Each of these copies the shared_ptr under the lock and works on the pool outside it. The pool
  // stays alive even if ConfiguraBanco swaps it meanwhile.
  std::shared_ptr<Pool> pool;
  {
    std::lock_guard lock(g_mutex);
    pool = g_pool;
  }
  return pool ? pool->Size() : 0;
}

void EncerraBanco() {
  std::shared_ptr<Pool> pool;
  {
    std::lock_guard lock(g_mutex);
    pool = g_pool;
  }
  if (pool) pool->Close();
}

void EsvaziaPool() {
  std::shared_ptr<Pool> pool;
  {
    std::lock_guard lock(g_mutex);
    pool = g_pool;
  }
  if (pool) pool->DiscardIdle();
}

Motor MotorAtual() {
  std::lock_guard lock(g_mutex);
  return g_config.motor;
}

int IndiceConexao() {
  return MotorAtual() == Motor::SQLite ? kIndiceSQLite : kIndicePG;
}

ConfigBanco ConfigAtual() {
  std::lock_guard lock(g_mutex);
  return g_config;
}

std::string UsuBase() {
  {
    std::lock_guard lock(g_mutex);
    if (g_config.motor == Motor::SQLite) return "";
    if (!g_config.esquema.empty()) return g_config.esquema;
    if (!g_esquemaAtual.empty()) return g_esquemaAtual;
  }
  PooledConnection c = ObtemConexao();
  const Result r = c->Execute("select current_schema()");
  std::string esquema = r.rows.empty() ? "" : r.rows[0][0].AsText();
  std::lock_guard lock(g_mutex);
  g_esquemaAtual = esquema;
  return esquema;
}

std::string RotinaBanco(const std::string& nome) {
  const std::string dono = UsuBase();
  return dono.empty() ? nome : dono + "." + nome;
}

}  // namespace kalmoro::data
