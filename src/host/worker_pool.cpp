/*
 * Threads wait on temTrabalho_ for queued jobs and signal ocioso_ when the queue is empty and none
 * is running; Encerra waits for that signal and only then sets sair_ and joins.
 */
#include "host/worker_pool.h"

namespace kalmoro::host {

WorkerPool::WorkerPool(std::size_t threads) {
  // Zero is taken as one thread, so a queued job always has a thread to run it.
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Trabalha(); });
}

WorkerPool::~WorkerPool() {
  // Without a completed Encerra, the destructor shuts down with a one-hour bound.
  if (!unidas_) Encerra(std::chrono::hours(1));
}

bool WorkerPool::Submete(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (encerrando_) return false;
    fila_.push_back(std::move(job));
  }
  temTrabalho_.notify_one();
  return true;
}

std::size_t WorkerPool::Ocupados() const {
  std::lock_guard lock(mutex_);
  return ativos_;
}

void WorkerPool::Trabalha() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      temTrabalho_.wait(lock, [this] { return sair_ || !fila_.empty(); });
      // Returns only once the queue is empty, so every queued job runs before its thread exits.
      if (fila_.empty()) return;
      job = std::move(fila_.front());
      fila_.pop_front();
      ++ativos_;
    }
    try {
      job();
    } catch (...) {
      // A job reports its own errors; one that escapes must not take the
      // thread down with it.
    }
    {
      std::lock_guard lock(mutex_);
      --ativos_;
      if (fila_.empty() && ativos_ == 0) ocioso_.notify_all();
    }
  }
}

bool WorkerPool::Encerra(std::chrono::milliseconds limite) {
  {
    std::unique_lock lock(mutex_);
    encerrando_ = true;
    if (!ocioso_.wait_for(lock, limite, [this] { return fila_.empty() && ativos_ == 0; })) return false;
    sair_ = true;
  }
  temTrabalho_.notify_all();
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  unidas_ = true;
  return true;
}

}  // namespace kalmoro::host
