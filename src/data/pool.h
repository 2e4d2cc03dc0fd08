#pragma once
// The connection pool: hands each caller a connection of its own and takes
// it back. At most `max` connections exist (busy and idle); a caller that
// finds the pool full waits, checking again every `wait` (and at once when a
// connection comes back). A connection idle for longer than `idle` is closed.
// A connection is checked before it is handed out (Connection::Usable) and,
// when it comes back inside a transaction, rolled back, or thrown away when
// that fails; so no caller ever receives one in a broken state.
// Thread-safe.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "data/connection.h"

namespace kalmoro::data {

class Pool;

// A connection on loan: given back to its pool when destroyed. Move-only;
// used by one thread.
class PooledConnection {
 public:
  PooledConnection() = default;
  PooledConnection(std::shared_ptr<Pool> pool, std::unique_ptr<Connection> connection);
  PooledConnection(PooledConnection&& other) noexcept;
  PooledConnection& operator=(PooledConnection&& other) noexcept;
  ~PooledConnection();

  // A loan of a connection another loan holds: releasing it gives nothing
  // back (its holder does).
  static PooledConnection Sublease(Connection& connection);

  Connection* operator->() const { return get(); }
  Connection& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // The connection goes back now (or is closed when `discard`).
  void Release(bool discard = false);

 private:
  Connection* get() const { return connection_ ? connection_.get() : sublease_; }

  std::shared_ptr<Pool> pool_;
  std::unique_ptr<Connection> connection_;
  Connection* sublease_ = nullptr;
};

class Pool : public std::enable_shared_from_this<Pool> {
 public:
  using Factory = std::function<std::unique_ptr<Connection>()>;

  Pool(Factory factory, std::size_t max, std::chrono::seconds idle, std::chrono::milliseconds wait);
  ~Pool();

  // A usable connection; throws ConnectionError when none can be opened or
  // the pool is closed.
  PooledConnection Acquire();

  // Connections held (busy and idle).
  std::size_t Size();
  std::size_t IdleCount();

  // Closes the idle connections and refuses new loans; loans out close on return.
  void Close();

  // Closes the idle connections and goes on lending (new ones are opened
  // as needed); loans out are not affected.
  void DiscardIdle();

 private:
  friend class PooledConnection;
  struct Idle {
    std::unique_ptr<Connection> connection;
    std::chrono::steady_clock::time_point since;
  };

  void GiveBack(std::unique_ptr<Connection> connection, bool discard);
  // Moves connections idle for too long into `expired` (closed by the caller
  // outside the lock).
  void TakeExpired(std::deque<Idle>& expired);

  const Factory factory_;
  const std::size_t max_;
  const std::chrono::seconds idle_;
  const std::chrono::milliseconds wait_;

  std::mutex mutex_;
  std::condition_variable returned_;
  std::deque<Idle> idleList_;  // most recently returned at the back
  std::size_t total_ = 0;
  bool closed_ = false;
};

// A connection of the main database from the pool set up by ConfiguraBanco.
PooledConnection ObtemConexao();

// Holds one connection of the pool for every query function (query.h,
// TQueryAux) this thread runs while it lives, instead of a loan per
// statement: what one statement leaves on its connection (a temporary
// table) is there for the next. An inner scope keeps the outer one's
// connection. Transaction scopes and services that keep a connection of
// their own still take their own.
class ConexaoDaChamada {
 public:
  ConexaoDaChamada();
  ~ConexaoDaChamada();
  ConexaoDaChamada(const ConexaoDaChamada&) = delete;
  ConexaoDaChamada& operator=(const ConexaoDaChamada&) = delete;

 private:
  PooledConnection conexao_;
};

// Whether this thread is inside a ConexaoDaChamada.
bool EmConexaoDaChamada();

// The connection of one query function: the thread's ConexaoDaChamada when
// there is one, else a loan from the pool.
PooledConnection ConexaoDaConsulta();

}  // namespace kalmoro::data
