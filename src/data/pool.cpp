/*
 * PooledConnection owns a connection borrowed from a shared Pool and hands it back through
 * GiveBack on Release, destruction or move-assignment; a sublease only points at another loan's
 * connection. Pool counts every live connection in total_ and keeps idle ones in a deque ordered
 * by return time. Expired or discarded connections are taken out under the mutex but destroyed
 * after it is released, so closing never holds the lock.
 */
#include "data/pool.h"

#include "data/erro_banco.h"

namespace kalmoro::data {

PooledConnection::PooledConnection(std::shared_ptr<Pool> pool, std::unique_ptr<Connection> connection)
    : pool_(std::move(pool)), connection_(std::move(connection)) {}

PooledConnection::PooledConnection(PooledConnection&& other) noexcept
    : pool_(std::move(other.pool_)), connection_(std::move(other.connection_)), sublease_(other.sublease_) {
  // The moved-from loan then holds nothing, so its destructor gives nothing back.
  other.sublease_ = nullptr;
}

PooledConnection& PooledConnection::operator=(PooledConnection&& other) noexcept {
  if (this != &other) {
    // The connection held before is given back first, so assigning over a live loan frees its
    // slot.
    Release();
    pool_ = std::move(other.pool_);
    connection_ = std::move(other.connection_);
    sublease_ = other.sublease_;
    other.sublease_ = nullptr;
  }
  return *this;
}

PooledConnection PooledConnection::Sublease(Connection& connection) {
  PooledConnection p;
  p.sublease_ = &connection;
  return p;
}

PooledConnection::~PooledConnection() {
  Release();
}

void PooledConnection::Release(bool discard) {
  if (pool_ && connection_) pool_->GiveBack(std::move(connection_), discard);
  pool_.reset();
  connection_.reset();
  sublease_ = nullptr;
}

Pool::Pool(Factory factory, std::size_t max, std::chrono::seconds idle, std::chrono::milliseconds wait)
    : factory_(std::move(factory)), max_(max == 0 ? 1 : max), idle_(idle), wait_(wait) {}

Pool::~Pool() = default;

void Pool::TakeExpired(std::deque<Idle>& expired) {
  const auto limit = std::chrono::steady_clock::now() - idle_;
  // The front is the oldest, so the scan stops at the first one young enough: with idle_ at 300 s,
  // one returned 301 s ago goes while one returned 10 s ago and all behind it stay.
  while (!idleList_.empty() && idleList_.front().since < limit) {
    expired.push_back(std::move(idleList_.front()));
    idleList_.pop_front();
    --total_;
  }
}

PooledConnection Pool::Acquire() {
  std::deque<Idle> expired;
  std::unique_lock lock(mutex_);
  for (;;) {
    if (closed_) throw ConnectionError("O acesso ao banco de dados foi encerrado");
    TakeExpired(expired);
    // The expired ones are closed unlocked, then the loop checks the state again, since it may
    // have changed meanwhile.
    if (!expired.empty()) {
      lock.unlock();
      expired.clear();
      lock.lock();
      continue;
    }
    if (!idleList_.empty()) {
      std::unique_ptr<Connection> c = std::move(idleList_.back().connection);
      idleList_.pop_back();
      lock.unlock();
      bool usable = false;
      try {
        // Runs unlocked; a throw counts as unusable, and an unusable connection is closed and its
        // slot freed.
        usable = c->Usable();
      } catch (...) {
      }
      if (usable) return PooledConnection(shared_from_this(), std::move(c));
      c.reset();
      lock.lock();
      --total_;
      continue;  // the next idle one, or a new one
    }
    if (total_ < max_) {
      // The slot is reserved before the factory runs unlocked, so concurrent callers cannot exceed
      // max_; on failure it is freed and one waiter is woken.
      ++total_;
      lock.unlock();
      try {
        return PooledConnection(shared_from_this(), factory_());
      } catch (...) {
        lock.lock();
        --total_;
        returned_.notify_one();
        throw;
      }
    }
    // Wakes on a return or after wait_; the loop then checks again.
    returned_.wait_for(lock, wait_);
  }
}

void Pool::GiveBack(std::unique_ptr<Connection> connection, bool discard) {
  if (!discard && connection->InTransaction()) {
    // A caller left a transaction open (an exception between statements):
    // undo it here so the next caller starts clean.
    try {
      connection->Rollback();
    } catch (...) {
    }
    // If the rollback failed or left the transaction open, the connection is thrown away.
    discard = connection->InTransaction();
  }
  std::deque<Idle> expired;
  {
    std::lock_guard lock(mutex_);
    if (discard || closed_) {
      --total_;
      // Placed with the expired ones so it is destroyed after the lock is released.
      expired.push_back({std::move(connection), {}});
    } else {
      idleList_.push_back({std::move(connection), std::chrono::steady_clock::now()});
    }
    TakeExpired(expired);
  }
  returned_.notify_one();
}

std::size_t Pool::Size() {
  std::deque<Idle> expired;
  std::lock_guard lock(mutex_);
  TakeExpired(expired);
  return total_;
}

std::size_t Pool::IdleCount() {
  std::lock_guard lock(mutex_);
  return idleList_.size();
}

void Pool::Close() {
  std::deque<Idle> idle;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Loans out stay counted until GiveBack sees closed_ and discards them; notify_all wakes the
    // waiters, which then throw.
    total_ -= idleList_.size();
    idle.swap(idleList_);
  }
  returned_.notify_all();
}

void Pool::DiscardIdle() {
  std::deque<Idle> idle;
  {
    std::lock_guard lock(mutex_);
    total_ -= idleList_.size();
    idle.swap(idleList_);
  }
  returned_.notify_all();
}

}  // namespace kalmoro::data
