// Calls ServSQL.Query on a running server a fixed number of times and prints
// the rows/s and MB/s of the answers (the dataset stream's own bytes), each
// call timed from request to decoded stream.
//
//   bench_servsql (--http URL | --tcp HOST:PORT) --sql TEXT [--repeat N] [--rows R]
//   bench_servsql --free-port
//
// --rows checks that every answer holds that many rows.
#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "services/cliente/cliente.h"
#include "services/dataset/leitor_bin2.h"
#include "services/dispatch.h"

using namespace kalmoro::services;
using Relogio = std::chrono::steady_clock;

int main(int argc, char** argv) {
  std::string endereco, sql;
  int repeticoes = 10;
  long linhasEsperadas = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and advances i, or gives "" when none is left.
    auto valor = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--http") {
      endereco = valor();
      if (endereco.rfind("http://", 0) != 0) endereco = "http://" + endereco;
    } else if (a == "--tcp") {
      endereco = "tcp://" + valor();
    } else if (a == "--sql") {
      sql = valor();
    } else if (a == "--repeat") {
      // Clamped to 1..10000, so tempos below is never empty.
      repeticoes = std::clamp(std::stoi(valor()), 1, 10000);
    } else if (a == "--rows") {
      // -1 means the row count is not checked.
      linhasEsperadas = std::stol(valor());
    } else if (a == "--free-port") {
      boost::asio::io_context io;
      boost::asio::ip::tcp::acceptor livre(io, {boost::asio::ip::address_v4::loopback(), 0});
      std::printf("%u\n", livre.local_endpoint().port());
      return 0;
    } else {
      // An unknown argument stops parsing and clears the address, which leads to the usage message
      // below.
      endereco.clear();
      break;
    }
  }
  if (endereco.empty() || sql.empty()) {
    std::cerr << "uso: bench_servsql (--http URL | --tcp HOST:PORTA) --sql TEXTO [--repeat N] [--rows R]\n";
    return 2;
  }
  RegistraServicos();
  OpcoesCliente opcoes;
  // Two minutes per call, to allow for large answers.
  opcoes.timeout = std::chrono::seconds(120);
  auto cliente = ClienteBin::ParaEndereco(endereco, opcoes);
  // The same arguments go with every call: the SQL text and a fixed second text.
  const std::vector<wire::Valor> args = {wire::Texto{sql, false}, wire::Texto{"sem parametro", false}};

  std::vector<double> tempos;
  std::size_t bytes = 0, linhas = 0;
  for (int i = 0; i <= repeticoes; ++i) {  // call 0 warms up (kept instance, caches)
    const auto inicio = Relogio::now();
    Resposta r = cliente->Chama("ServSQL", "Query", args);
    // Every call, the warm-up included, is checked for an exception, a readable stream and the row
    // count before its time is kept.
    if (r.excecao) {
      std::cerr << r.classe << ": " << r.texto << "\n";
      return 1;
    }
    // std::get throws if the result is not binary.
    const std::string& stream = std::get<wire::Binario>(r.resultado.v).bytes;
    dataset::StreamBin2 s;
    wire::ErroDecodificacao erro;
    if (!dataset::LeStreamBin2(stream, s, erro)) {
      std::cerr << "stream inválido: " << erro.oque << " em " << erro.onde << "\n";
      return 1;
    }
    // Timing stops after decoding, so the figure includes the decode.
    const std::chrono::duration<double> tempo = Relogio::now() - inicio;
    // The first element must be a dataset; at() throws when the stream has none.
    const auto& d = std::get<dataset::Dataset>(s.elementos.at(0));
    if (linhasEsperadas >= 0 && static_cast<long>(d.linhas.size()) != linhasEsperadas) {
      std::cerr << d.linhas.size() << " linhas, esperadas " << linhasEsperadas << "\n";
      return 1;
    }
    if (i == 0) continue;
    tempos.push_back(tempo.count());
    // The sizes come from the last call; every call runs the same query.
    bytes = stream.size();
    linhas = d.linhas.size();
  }
  std::sort(tempos.begin(), tempos.end());
  // Upper median: with 10 calls it is index 5 of the sorted times.
  const double mediana = tempos[tempos.size() / 2];
  std::printf(
      "ServSQL.Query %s: %zu rows, %zu stream bytes, median %.1f ms, %.0f rows/s, %.1f MB/s (%d calls)\n",
      endereco.c_str(), linhas, bytes, mediana * 1e3, linhas / mediana, bytes / mediana / 1e6, repeticoes);
  return 0;
}
