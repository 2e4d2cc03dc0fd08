#pragma once
// Concurrent clients for the tests: `clientes` threads each run `cliente`
// with their number, all at once; the answer holds what each one raised
// ("" for a client that ended normally).
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kalmoro::teste {

inline std::vector<std::string> EmParalelo(int clientes, const std::function<void(int)>& cliente) {
  std::vector<std::string> falhas(clientes);
  std::vector<std::thread> threads;
  for (int c = 0; c < clientes; ++c) {
    threads.emplace_back([&falhas, &cliente, c] {
      try {
        cliente(c);
      } catch (const std::exception& e) {
        falhas[c] = e.what();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  return falhas;
}

}  // namespace kalmoro::teste
