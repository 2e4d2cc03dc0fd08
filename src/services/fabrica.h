#pragma once
// Where a call gets its service instance. Every service has a factory:
// `FabricaPorChamada` makes a new instance for each call and frees it after;
// `FabricaComVaga` keeps one instance in a slot (made on first use) and lends
// it to one call at a time; a call that finds the slot busy gets an extra
// instance that lives for that call only. The slot's lock is held only while
// the instance is taken or given back, never during the call.
//
// Instances are owned by their factory; a call holds a `Emprestimo`, which
// gives the instance back when it goes out of scope, also when the operation
// throws. Factories are thread-safe.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace kalmoro::services {

// Base of every service instance. A service with state (a kept database
// connection, a dataset) derives from it.
class InstanciaServico {
 public:
  virtual ~InstanciaServico() = default;
};

using Criador = std::function<std::unique_ptr<InstanciaServico>()>;

class Emprestimo {
 public:
  Emprestimo(InstanciaServico* instancia, std::function<void()> devolve)
      : instancia_(instancia), devolve_(std::move(devolve)) {}
  Emprestimo(Emprestimo&& o) noexcept : instancia_(o.instancia_), devolve_(std::move(o.devolve_)) {
    o.devolve_ = nullptr;
  }
  Emprestimo(const Emprestimo&) = delete;
  Emprestimo& operator=(const Emprestimo&) = delete;
  ~Emprestimo() {
    if (devolve_) devolve_();
  }
  InstanciaServico& operator*() const { return *instancia_; }

 private:
  InstanciaServico* instancia_;
  std::function<void()> devolve_;
};

class Fabrica {
 public:
  virtual ~Fabrica() = default;
  virtual Emprestimo Obtem() = 0;
};

class FabricaPorChamada : public Fabrica {
 public:
  explicit FabricaPorChamada(Criador criador) : criador_(std::move(criador)) {}
  Emprestimo Obtem() override;

 private:
  Criador criador_;
};

class FabricaComVaga : public Fabrica {
 public:
  explicit FabricaComVaga(Criador criador) : criador_(std::move(criador)) {}
  Emprestimo Obtem() override;

  // Instances made so far (the kept one included); for tests and the status page.
  long InstanciasCriadas() const { return criadas_.load(); }

 private:
  Criador criador_;
  std::mutex trava_;
  std::unique_ptr<InstanciaServico> guardada_;
  bool ocupada_ = false;
  std::atomic<long> criadas_{0};
};

}  // namespace kalmoro::services
