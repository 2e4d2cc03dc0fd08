// Indexing rate: generates N works (default 100,000) into a fresh library
// and re-indexes every one with TDicionario::ReindexaObra, 100 works per
// transaction as kalmoro-admin reindex does; reports works/s and
// dictionary rows (Dic_Obra) per second.
//   bench_indexacao [N] [sqlite|pg|both]
// SQLite goes to a file in /tmp; PostgreSQL to a schema of its own in the
// database named by KALMORO_TEST_PG (dropped at the end).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/connection.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/paths.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "data/schema.h"
#include "data/transacao.h"
#include "gerador/gerador.h"
#include "search/dicionario.h"

using namespace kalmoro;

namespace {

// Steady-clock seconds; only differences between readings are meaningful.
double Agora() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Creates and configures the library, generates n works with seed 42, then re-indexes them page by
// page. Generation and indexing are timed separately.
void Mede(const char* motor, data::ConfigBanco config, long long n) {
  {
    auto c = data::OpenConnection(config);
    data::CriaBiblioteca(*c);
  }
  config.criaArquivo = false;
  data::ConfiguraBanco(config);
  data::ConfiguraDialeto(config.motor == data::Motor::SQLite ? data::kIndiceSQLite : data::kIndicePG);

  gerador::OpcoesGerador o;
  o.obras = n;
  o.semente = 42;
  double t0 = Agora();
  const gerador::ResumoGerador r = gerador::GeraCatalogo(o);
  const double tGera = Agora() - t0;

  // One TDicionario serves every page, bound in turn to each page's transaction.
  search::TDicionario d(true);
  t0 = Agora();
  long long ultimo = 0;
  for (;;) {
    data::TQueryAux q;
    // Keyset paging: each page takes the next 100 codes above the last one read. With codes 1..250
    // the pages are 1-100, 101-200 and 201-250, and a fourth, empty query ends the loop.
    q.OpenQuery("select Codigo from Obras where Codigo > " + std::to_string(ultimo) + " order by Codigo limit 100");
    if (q.IsEmpty()) break;
    data::Transacao t;
    // Reindexing writes through this page's transaction. The binding is removed before Commit,
    // while t still lives, so d keeps no pointer to it past the loop body.
    d.UsaTransacao(&t);
    for (; !q.Eof(); q.Next()) {
      ultimo = q.AsLargeInt("Codigo");
      d.ReindexaObra(static_cast<int>(ultimo));
    }
    d.UsaTransacao(nullptr);
    t.Commit();
  }
  const double tIndexa = Agora() - t0;
  // Counted after indexing, so rows per second is the table's whole total divided by the indexing
  // time.
  const long long linhas = data::CountQuery("select count(*) from Dic_Obra");
  const long long palavras = data::CountQuery("select count(*) from dicionario");
  // The generation rate uses the generator's own count of works, not n.
  std::printf("%-10s works %lld (articles %lld): generated in %.1f s (%.0f works/s); indexed in %.1f s: "
              "%.0f works/s, %.0f Dic_Obra rows/s (%lld rows, %lld words)\n",
              motor, static_cast<long long>(r.obras), static_cast<long long>(r.artigos), tGera, r.obras / tGera,
              tIndexa, r.obras / tIndexa, linhas / tIndexa, linhas, palavras);
  std::fflush(stdout);
  data::EncerraBanco();
}

}  // namespace

int main(int argc, char** argv) {
  const long long n = argc > 1 ? std::atoll(argv[1]) : 100000;
  const std::string quais = argc > 2 ? argv[2] : "both";
  data::DefineDirPrograma(std::filesystem::temp_directory_path().string() + "/");
  // Any value but "pg" runs SQLite. Any value but "sqlite" runs PostgreSQL, which also needs
  // KALMORO_TEST_PG set.
  if (quais != "pg") {
    // The process id keeps concurrent runs apart; the -wal and -shm companions are removed along
    // with the file.
    const std::string arquivo = "/tmp/kalmoro_bench_indexacao_" + std::to_string(getpid()) + ".db";
    data::ConfigBanco c;
    c.motor = data::Motor::SQLite;
    c.conexao = arquivo;
    c.criaArquivo = true;
    Mede("SQLite", c, n);
    for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(arquivo + s);
  }
  const char* pg = std::getenv("KALMORO_TEST_PG");
  if (quais != "sqlite" && pg) {
    data::ConfigBanco c;
    c.motor = data::Motor::PostgreSQL;
    c.conexao = pg;
    const std::string esquema = "bench_indexacao_" + std::to_string(getpid());
    data::OpenConnection(c)->ExecuteScript("create schema " + esquema);
    c.esquema = esquema;
    Mede("PostgreSQL", c, n);
    c.esquema.clear();
    data::OpenConnection(c)->ExecuteScript("drop schema " + esquema + " cascade");
  } else if (quais != "sqlite") {
    std::printf("PostgreSQL skipped: KALMORO_TEST_PG is not set\n");
  }
  return 0;
}
