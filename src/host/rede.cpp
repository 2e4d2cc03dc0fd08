/*
 * Owns the I/O context, its threads and the worker pool, and builds the TCP and HTTP listeners on
 * them, which share one listener context. The constructor starts the I/O threads at once; AbreTcp
 * and AbreHttp add listeners later, and Encerra closes them, waits on the in-progress counter, and
 * only when it reaches zero stops the pool, the context and the threads.
 */
#include "host/rede.h"

#include <thread>

namespace kalmoro::host {
Rede::Rede(OpcoesRede opcoes) : opcoes_(std::move(opcoes)), pool_(opcoes_.trabalhadores) {
  contexto_.pool = &pool_;
  contexto_.redes = opcoes_.redes;
  contexto_.tamanhoMaximo = opcoes_.tamanhoMaximo;
  contexto_.paginaStatus = opcoes_.paginaStatus;
  // Without the guard, io_.run() would return while nothing is pending, ending each I/O thread
  // before any listener opens.
  trabalho_.emplace(io_.get_executor());
  // A threadsIo of 0 still gets one I/O thread.
  const std::size_t n = opcoes_.threadsIo == 0 ? 1 : opcoes_.threadsIo;
  for (std::size_t i = 0; i < n; ++i) threads_.emplace_back([this] { io_.run(); });
}

Rede::~Rede() {
  if (!encerrada_) Encerra(std::chrono::seconds(5));
}

void Rede::AbreTcp(int comunica, std::uint16_t porta) {
  OpcoesOuvinte o;
  o.endereco = opcoes_.endereco;
  o.porta = porta;
  auto servidor = std::make_unique<ServidorTcp>(io_, contexto_, o);
  servidor->Abre();
  tcp_ = std::move(servidor);
  (void)comunica;  // both pairs frame TCP messages alike
}

void Rede::AbreHttp(int comunica, std::uint16_t porta) {
  OpcoesOuvinte o;
  o.endereco = opcoes_.endereco;
  o.porta = porta;
  // Only pair 0 may compress; only pair 1 replaces the listener's idle limit with
  // ociosoSegundoPar.
  o.compressaoPermitida = comunica == 0;
  if (comunica == 1) o.ocioso = opcoes_.ociosoSegundoPar;
  auto servidor = std::make_unique<ServidorHttp>(io_, contexto_, o);
  servidor->Abre();
  http_ = std::move(servidor);
}

bool Rede::Encerra(std::chrono::milliseconds limite) {
  // Set first, so the destructor never runs a second shutdown after this one.
  encerrada_ = true;
  if (tcp_) tcp_->Fecha();
  if (http_) http_->Fecha();
  // Calls read but not answered yet: wait for their answers to be written.
  const auto fim = std::chrono::steady_clock::now() + limite;
  // Polls every 20 ms; with a limit of 5 s that is at most about 250 checks.
  while (contexto_.emAndamento.load() > 0 && std::chrono::steady_clock::now() < fim) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool terminou = contexto_.emAndamento.load() == 0;
  // On a false return nothing else is stopped: the pool, the I/O threads and the listeners objects
  // stay alive.
  if (!terminou) return false;
  pool_.Encerra(std::chrono::milliseconds(1000));
  trabalho_.reset();
  // stop makes each run() return; the joins come before the listeners are destroyed so no handler
  // still runs on a freed server.
  io_.stop();
  for (auto& t : threads_) {
    if (t.joinable()) t.join();
  }
  tcp_.reset();
  http_.reset();
  return true;
}

}  // namespace kalmoro::host
