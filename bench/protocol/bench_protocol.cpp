// N concurrent clients calling PesquisaService.Soma for a fixed time, each on
// its own kept connection; prints calls/s and the p50/p99 latency.
//
//   bench_protocol [--http URL | --tcp HOST:PORT | --inproc] [--clients N] [--seconds S]
//
// --inproc calls the dispatcher directly (codec and dispatch cost only).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "services/cliente/cliente.h"
#include "services/dispatch.h"

using namespace kalmoro::services;
using Relogio = std::chrono::steady_clock;

int main(int argc, char** argv) {
  std::string endereco;
  int clientes = 8;
  double segundos = 5;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and advances i, or gives "" when none is left; an empty number then
    // makes stoi or stod throw.
    auto valor = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--http") {
      endereco = valor();
      if (endereco.rfind("http://", 0) != 0) endereco = "http://" + endereco;
    } else if (a == "--tcp") {
      endereco = "tcp://" + valor();
    } else if (a == "--free-port") {
      // For run.sh: a loopback port nobody listens on right now.
      boost::asio::io_context io;
      // Binding port 0 lets the system choose an unused port. The acceptor closes on return, so
      // the printed port is free again.
      boost::asio::ip::tcp::acceptor livre(io, {boost::asio::ip::address_v4::loopback(), 0});
      std::printf("%u\n", livre.local_endpoint().port());
      return 0;
    } else if (a == "--inproc") {
      endereco.clear();
    } else if (a == "--clients") {
      // At least one client and at least 0.1 s, whatever value is given.
      clientes = std::max(1, std::stoi(valor()));
    } else if (a == "--seconds") {
      segundos = std::max(0.1, std::stod(valor()));
    } else {
      std::cerr << "uso: bench_protocol [--http URL | --tcp HOST:PORTA | --inproc] [--clients N] [--seconds S]\n";
      return 2;
    }
  }
  // Registration comes first so that Soma can be found by name.
  RegistraServicos();
  const Operacao& soma = *ServLib().OperacaoPorNome("PesquisaService", "Soma");
  // One deadline, fixed before any thread starts and shared by all of them.
  const auto fim = Relogio::now() + std::chrono::duration_cast<Relogio::duration>(std::chrono::duration<double>(segundos));

  std::mutex trava;
  std::vector<double> latencias;  // microseconds
  std::atomic<long> erros{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < clientes; ++c) {
    // Each thread keeps its samples locally and appends them under the mutex once, after its loop,
    // so no lock is taken between timed calls.
    threads.emplace_back([&, c] {
      std::vector<double> minhas;
      std::unique_ptr<ClienteBin> cliente;
      // Encoded once, with the client number and 1 as operands, and sent unchanged on every call.
      std::string pedido = CodificaRequisicao(soma, {std::int32_t{c}, std::int32_t{1}}, wire::NovoIdCliente(), {});
      try {
        if (!endereco.empty()) cliente = ClienteBin::ParaEndereco(endereco);
        // Bounded by time; each call also has the client's own timeout.
        while (Relogio::now() < fim) {
          auto t0 = Relogio::now();
          // With no address, the message goes straight to the dispatcher in this process.
          std::string resposta = cliente ? cliente->Troca(pedido) : ProcessaMensagemBinaria(pedido, {});
          auto t1 = Relogio::now();
          // A reply shorter than 28 bytes, or one with a nonzero byte 6, counts as an error, but
          // its time is still sampled.
          if (resposta.size() < 28 || resposta[6] != 0) ++erros;
          minhas.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
      } catch (const std::exception& e) {
        ++erros;
        std::cerr << "cliente " << c << ": " << e.what() << "\n";
      }
      std::lock_guard t(trava);
      latencias.insert(latencias.end(), minhas.begin(), minhas.end());
    });
  }
  for (auto& t : threads) t.join();
  std::sort(latencias.begin(), latencias.end());
  auto pct = [&](double p) {
    if (latencias.empty()) return 0.0;
    return latencias[std::min(latencias.size() - 1, static_cast<std::size_t>(p * latencias.size()))];
  };
  // calls/s divides by the requested duration, not by the measured time.
  std::printf("%s clients=%d seconds=%.1f calls=%zu calls/s=%.0f p50=%.1fus p99=%.1fus errors=%ld\n",
              endereco.empty() ? "inproc" : endereco.c_str(), clientes, segundos, latencias.size(),
              latencias.size() / segundos, pct(0.50), pct(0.99), erros.load());
  return erros.load() == 0 ? 0 : 1;
}
