#pragma once
// A fixed pool of threads that run the remote calls, so that a call waiting
// on the database never holds up the network I/O threads. Jobs run in the
// order they were submitted. Thread-safe.
//
// Shutdown: Encerra refuses new jobs, lets queued and running ones finish
// within a time bound, and joins the threads when they did. When the bound
// passes first the threads are left running and the process is expected to
// end without destroying the pool.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kalmoro::host {

class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a job; false once Encerra has begun (the job is not run).
  bool Submete(std::function<void()> job);

  // True when every job finished within `limite` and the threads were joined.
  bool Encerra(std::chrono::milliseconds limite);

  std::size_t tamanho() const { return threads_.size(); }
  std::size_t Ocupados() const;

 private:
  void Trabalha();

  mutable std::mutex mutex_;
  std::condition_variable temTrabalho_;
  std::condition_variable ocioso_;
  std::deque<std::function<void()>> fila_;
  std::size_t ativos_ = 0;
  bool encerrando_ = false;
  bool sair_ = false;
  bool unidas_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kalmoro::host
