// Web_Consulta.BuscaWeb end to end over the binary message: the request is
// encoded as a front end sends it, dispatched as the listeners do
// (decode, registered operation, search, paging and page-1 documents,
// result tables dropped, encode) and the answer decoded. One-word and
// three-word keyword searches, first page of 20, with 1 and 16 concurrent
// clients; p50, p99 and calls/s per case.
//
// Usage: bench_web sqlite PATH | pg CONNINFO [SECONDS_PER_CASE]
// The database must hold an indexed catalogue (kalmoro-admin demo, the
// catalogue generator and a re-index; see run.sh).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "data/database.h"
#include "data/dialect.h"
#include "data/query.h"
#include "patron/web_consulta_busca.h"
#include "search/busca_service.h"
#include "search/portal.h"
#include "services/dispatch.h"
#include "services/mensagem.h"
#include "services/servlib/conversao.h"

namespace {

using namespace kalmoro;
using Relogio = std::chrono::steady_clock;

std::string Pedido(const std::string& palavras) {
  services::servlib::TParamBusca p;
  p.aiCampos.Param0 = 1;  // keyword
  p.iNumCampos = 1;
  p.asPalavras.Param0 = palavras;
  p.Ordenacao = "TITULO";
  const services::Operacao& op = *services::ServLib().OperacaoPorNome("Web_Consulta", "BuscaWeb");
  return services::CodificaRequisicao(op, {services::servlib::ParaValor(p), false, false},
                                      services::wire::NovoIdCliente(), {});
}

struct Figuras {
  double p50 = 0, p99 = 0, porSegundo = 0;
  long chamadas = 0, resultados = 0;
};

Figuras Mede(const std::string& pedido, int clientes, double segundos) {
  const services::Operacao& op = *services::ServLib().OperacaoPorNome("Web_Consulta", "BuscaWeb");
  std::vector<std::vector<double>> tempos(clientes);
  std::atomic<long> resultados{-1};
  std::atomic<bool> falhou{false};
  const auto fim = Relogio::now() + std::chrono::duration<double>(segundos);
  const auto inicio = Relogio::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clientes; ++c) {
    threads.emplace_back([&, c] {
      // Bounded: at most 100,000 calls per client whatever the clock says.
      for (int i = 0; i < 100000 && Relogio::now() < fim; ++i) {
        const auto t0 = Relogio::now();
        const std::string bytes = services::ProcessaMensagemBinaria(pedido, {});
        tempos[c].push_back(std::chrono::duration<double, std::milli>(Relogio::now() - t0).count());
        services::Resposta r;
        services::wire::ErroDecodificacao erro;
        if (!services::DecodificaResposta(bytes, op, 1 << 26, {}, r, erro) || r.excecao) {
          falhou = true;
          std::cerr << "falha: " << r.texto << erro.oque << "\n";
          return;
        }
        resultados = services::servlib::DeValor<services::servlib::TBuscaWeb>(r.resultado).Resultados;
      }
    });
  }
  for (auto& t : threads) t.join();
  const double total = std::chrono::duration<double>(Relogio::now() - inicio).count();
  std::vector<double> todos;
  for (auto& v : tempos) todos.insert(todos.end(), v.begin(), v.end());
  Figuras f;
  if (todos.empty() || falhou) return f;
  std::sort(todos.begin(), todos.end());
  f.chamadas = static_cast<long>(todos.size());
  f.p50 = todos[todos.size() / 2];
  f.p99 = todos[std::min(todos.size() - 1, todos.size() * 99 / 100)];
  f.porSegundo = f.chamadas / total;
  f.resultados = resultados;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: bench_web sqlite PATH | pg CONNINFO [SECONDS_PER_CASE]\n";
    return 2;
  }
  const std::string motor = argv[1];
  data::ConfigBanco cfg;
  cfg.motor = motor == "pg" ? data::Motor::PostgreSQL : data::Motor::SQLite;
  cfg.conexao = argv[2];
  const double segundos = argc > 3 ? std::atof(argv[3]) : 10.0;
  data::ConfiguraBanco(cfg);
  data::ConfiguraDialeto(cfg.motor == data::Motor::PostgreSQL ? data::kIndicePG : data::kIndiceSQLite);
  data::ExecQuery("update CfgBib_Web set NUM_RESULTADOS = 20, SALVA_LOGS = 0");
  services::RegistraServicos();
  search::RegistraBusca();
  search::RegistraPortal();
  patron::RegistraWebConsultaBusca();

  const int obras = data::CountQuery("select count(*) from Obras");
  const std::string umaPalavra = argc > 4 ? argv[4] : "BRASIL";
  const std::string tresPalavras = argc > 5 ? argv[5] : "HISTORIA BRASIL SOCIAL";
  std::printf("engine %s, %d works\n", motor.c_str(), obras);
  std::printf("| search | clients | results | calls | p50 ms | p99 ms | calls/s |\n|---|---|---|---|---|---|---|\n");
  for (const std::string& palavras : {umaPalavra, tresPalavras}) {
    const std::string pedido = Pedido(palavras);
    for (int clientes : {1, 16}) {
      const Figuras f = Mede(pedido, clientes, segundos);
      std::printf("| %s | %d | %ld | %ld | %.1f | %.1f | %.1f |\n", palavras.c_str(), clientes, f.resultados,
                  f.chamadas, f.p50, f.p99, f.porSegundo);
      std::fflush(stdout);
    }
  }
  data::EncerraBanco();
  return 0;
}
