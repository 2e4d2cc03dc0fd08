// Search latency: fills a fresh library with N works and a dictionary of
// their words (synthetic, written straight into dicionario, Dic_Obra,
// marc_obra and Exemplar by SQL, so that a million works take minutes, not
// the hours that indexing them would), then runs a fixed mix of searches
// through TDicionario::ExecutaBusca (works only; tables dropped after each)
// and prints p50/p99 per kind.
//   bench_busca [N] [sqlite|pg|both] [REPS]
// SQLite goes to a file in /tmp; PostgreSQL to a schema of its own in the
// database named by KALMORO_TEST_PG (dropped at the end).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/connection.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/paths.h"
#include "data/query.h"
#include "data/schema.h"
#include "data/transacao.h"
#include "search/dicionario.h"

using namespace kalmoro;

namespace {

// Word codes run 1..40000; Palavra gives each of them a distinct text.
constexpr int kPalavras = 40000;
constexpr int kLinhasPorObra = 8;

// Steady-clock seconds; only differences between two readings are meaningful.
double Agora() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

const char* const kSilabas[] = {"BA", "CA", "DA", "LI", "MO", "RE", "TO", "SA", "NE", "VI",
                                "PO", "GU", "RA", "TE", "LO", "MI", "CO", "DE", "FA", "NU"};

// Word n (1-based): three or four syllables, so that words share prefixes.
std::string Palavra(int n) {
  std::string p;
  int x = n - 1;
  // Base-20 digits of n - 1, lowest first, one syllable of kSilabas each: n = 21 gives digits 0,
  // 1, 0 and so "BACABA".
  for (int i = 0; i < 3; ++i, x /= 20) p += kSilabas[x % 20];
  // Whatever is left adds a fourth syllable (n = 8001 gives "BABABACA"), so the texts stay
  // distinct up to kPalavras.
  if (x > 0) p += kSilabas[x % 20];
  return p;
}

void Enche(long long n, bool pg) {
  double t0 = Agora();
  {
    data::Transacao t;
    // 80 insert statements of up to 500 rows each, all in one transaction that is committed once.
    for (int i = 1; i <= kPalavras; i += 500) {
      std::string sql = "insert into dicionario (Codigo, Palavra) values ";
      for (int k = i; k < i + 500 && k <= kPalavras; ++k) {
        sql += (k > i ? ",(" : "(") + std::to_string(k) + ", '" + Palavra(k) + "')";
      }
      t.ExecSQL(sql);
    }
    t.Commit();
  }
  // Numbers 1..n as a CTE: generate_series on PostgreSQL, a recursive count on SQLite. With n = 0
  // the recursive form still yields the row 1.
  const std::string seq = pg ? "with seq(n) as (select generate_series(1, " + std::to_string(n) + ")) "
                             : "with recursive seq(n) as (select 1 union all select n + 1 from seq where n < " +
                                   std::to_string(n) + ") ";
  // n = 97 gives Midia 3, Sigiloso 1 (every 97th work) and Ano_Inicio 2017 (range 1990..2019).
  data::ExecQuery(seq + "insert into Obras (Codigo, Tipo, Midia, Sigiloso, Externo, Ano_Inicio) select n, 1, "
                        "n % 5 + 1, case when n % 97 = 0 then 1 else 0 end, 0, cast(1990 + n % 30 as varchar(4)) "
                        "from seq");
  // One copy per work; n = 10 gives code E10, Biblioteca 3 and Tombo 2008-02-15.
  data::ExecQuery(seq + "insert into Exemplar (Codigo, Obra, Biblioteca, Localizacao, Tombo) select 'E' || "
                        "cast(n as varchar(12)), n, n % 4 + 1, 0, '2008-0' || cast(n % 9 + 1 as varchar(1)) || "
                        "'-15' from seq");
  // Word codes skewed to the small ones (u^2), as real word use is.
  const std::string u = "((cast(n as bigint) * 2654435761 + k * 40503) % 1000003)";
  // Eight candidate rows per work. u hashes (n, k) into 0..1000002 and the code is 1 +
  // (u*u/1000003)*40000/1000003, so half the rows land on the lowest quarter of the codes. k 1-3
  // flag Titulo, 4-5 Assunto and 6 Autor. select distinct merges only repeats with equal flags, so
  // a work may get fewer than eight rows.
  data::ExecQuery(seq + ", ks(k) as (select 1 union all select 2 union all select 3 union all select 4 union all "
                        "select 5 union all select 6 union all select 7 union all select 8) "
                        "insert into Dic_Obra (Dicionario, Obra, Artigo, Titulo, Assunto, Autor, Editora, Serie, "
                        "ISBN, Idioma, Resumo) select distinct 1 + (" + u + " * " + u + " / 1000003) * " +
                  std::to_string(kPalavras) + " / 1000003, n, cast(null as integer), case when k <= 3 then 1 else 0 end, "
                  "case when k in (4, 5) then 1 else 0 end, case when k = 6 then 1 else 0 end, 0, 0, 0, 0, 0 "
                  "from seq cross join ks");
  // This must follow Dic_Obra and dicionario. Each work's title words (every work has some, from k
  // = 1) are joined by spaces in no fixed order.
  data::ExecQuery(std::string("insert into marc_obra (Obra, Marc) select o.Obra, ") +
                  (pg ? "string_agg(d.Palavra, ' ')" : "group_concat(d.Palavra, ' ')") +
                  " from Dic_Obra o join dicionario d on d.Codigo = o.Dicionario where o.Titulo = 1 group by o.Obra");
  // Statistics are refreshed after the bulk load, before anything is timed.
  data::ExecQuery(pg ? "analyze" : "analyze");
  std::printf("  filled %lld works, %d words, %d Dic_Obra rows in %.1f s\n", n, kPalavras,
              data::CountQuery("select count(*) from Dic_Obra"), Agora() - t0);
  std::fflush(stdout);
}

// One search kind, printed by its name alongside the timings of its requests.
struct Tipo {
  const char* nome;
  std::vector<search::PedidoBusca> pedidos;  // one per repetition
};

// Fields and texts pair up by index. A text that starts with a double quote goes to frases with
// its quotes kept; any other goes to palavras. Each text must be non-empty, since front() reads
// it.
search::PedidoBusca Pedido(std::vector<std::pair<int, std::string>> posicoes, std::vector<int> ops = {},
                           int tipoBusca = 2) {
  search::PedidoBusca p;
  p.tipoBusca = tipoBusca;
  p.somenteArtigo = search::kSoObras;
  p.numCampos = static_cast<int>(posicoes.size());
  for (size_t i = 0; i < posicoes.size(); ++i) {
    p.campos[i] = posicoes[i].first;
    if (posicoes[i].second.front() == '"') {
      p.frases[i] = posicoes[i].second;
    } else {
      p.palavras[i] = posicoes[i].second;
    }
  }
  for (size_t i = 0; i < ops.size(); ++i) p.operadores[i] = ops[i];
  return p;
}

std::vector<Tipo> Mistura(int reps) {
  std::vector<Tipo> t = {{"one word", {}},   {"prefix", {}},           {"three words AND", {}}, {"OR", {}},
                         {"NOT", {}},        {"phrase", {}},           {"two fields + filters", {}}};
  for (int r = 0; r < reps; ++r) {
    // Common, middling and rare words by turns.
    const int a = 20 + r * 37 % 400, b = 300 + r * 53 % 3000, c = 2000 + r * 97 % 20000;
    t[0].pedidos.push_back(Pedido({{1, Palavra(a)}}));
    // The first two syllables, shared by the 100 words whose n - 1 agree mod 400.
    t[1].pedidos.push_back(Pedido({{1, Palavra(b).substr(0, 4)}}));
    t[2].pedidos.push_back(Pedido({{1, Palavra(a) + " " + Palavra(b) + " " + Palavra(c)}}));
    t[3].pedidos.push_back(Pedido({{2, Palavra(a)}, {2, Palavra(b)}}, {search::kOpOu}));
    t[4].pedidos.push_back(Pedido({{1, Palavra(a)}, {1, Palavra(b)}}, {search::kOpNao}));
    t[5].pedidos.push_back(Pedido({{1, "\"" + Palavra(a) + " " + Palavra(b) + "\""}}));
    search::PedidoBusca f = Pedido({{2, Palavra(a)}, {3, Palavra(b)}}, {search::kOpE});
    // Biblioteca cycles 1..4 and material 1..5, the ranges Enche gives Biblioteca and Midia; the
    // years sit inside 1990..2019.
    f.biblioteca = 1 + r % 4;
    f.anoEdIni = 1995;
    f.anoEdFim = 2010;
    f.material = 1 + r % 5;
    f.qtde = 1000;
    t[6].pedidos.push_back(f);
  }
  return t;
}

// Creates the library over a connection that closes at the end of the block. Then it configures
// the process-wide database and dialect with criaArquivo off, fills the tables and times each
// kind.
void Mede(const char* motor, data::ConfigBanco config, long long n, int reps) {
  {
    auto c = data::OpenConnection(config);
    data::CriaBiblioteca(*c);
  }
  config.criaArquivo = false;
  data::ConfiguraBanco(config);
  const bool pg = config.motor == data::Motor::PostgreSQL;
  data::ConfiguraDialeto(pg ? data::kIndicePG : data::kIndiceSQLite);
  std::printf("%s, %lld works\n", motor, n);
  Enche(n, pg);
  for (const Tipo& t : Mistura(reps)) {
    std::vector<double> ms;
    long long achadas = 0;
    for (const search::PedidoBusca& p : t.pedidos) {
      // A fresh TDicionario per request, so no object state carries over between timed calls. Only
      // ExecutaBusca is timed; dropping the result tables is not.
      search::TDicionario dic(false);
      std::string obras, artigos, msg;
      const double t0 = Agora();
      achadas += dic.ExecutaBusca(p, obras, artigos, msg);
      ms.push_back((Agora() - t0) * 1000);
      dic.DescartaTabela(obras);
      dic.DescartaTabela(artigos);
    }
    std::sort(ms.begin(), ms.end());
    // Takes the sample at index floor(f*size), capped at the last one. With 30 samples, p50 is
    // index 15 and p99 is index 29, the slowest.
    const auto q = [&](double f) { return ms[std::min(ms.size() - 1, static_cast<size_t>(f * ms.size()))]; };
    std::printf("  %-22s p50 %8.1f ms  p99 %8.1f ms  (mean hits %lld)\n", t.nome, q(0.5), q(0.99),
                achadas / static_cast<long long>(ms.size()));
    std::fflush(stdout);
  }
  data::EncerraBanco();
}

}  // namespace

int main(int argc, char** argv) {
  const long long n = argc > 1 ? std::atoll(argv[1]) : 100000;
  const std::string quais = argc > 2 ? argv[2] : "both";
  const int reps = argc > 3 ? std::atoi(argv[3]) : 30;
  data::DefineDirPrograma(std::filesystem::temp_directory_path().string() + "/");
  // Any value but "pg" runs SQLite. Any value but "sqlite" runs PostgreSQL, which also needs
  // KALMORO_TEST_PG.
  if (quais != "pg") {
    // The process id keeps concurrent runs apart; the -wal and -shm companions are removed along
    // with the file.
    const std::string arquivo = "/tmp/kalmoro_bench_busca_" + std::to_string(getpid()) + ".db";
    data::ConfigBanco c;
    c.motor = data::Motor::SQLite;
    c.conexao = arquivo;
    c.criaArquivo = true;
    Mede("SQLite", c, n, reps);
    for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(arquivo + s);
  }
  const char* pg = std::getenv("KALMORO_TEST_PG");
  if (quais != "sqlite" && pg) {
    data::ConfigBanco c;
    c.motor = data::Motor::PostgreSQL;
    c.conexao = pg;
    const std::string esquema = "bench_busca_" + std::to_string(getpid());
    // Created over a plain connection, then named in the configuration so that the tables go
    // there. It is cleared again before the drop.
    data::OpenConnection(c)->ExecuteScript("create schema " + esquema);
    c.esquema = esquema;
    Mede("PostgreSQL", c, n, reps);
    c.esquema.clear();
    data::OpenConnection(c)->ExecuteScript("drop schema " + esquema + " cascade");
  } else if (quais != "sqlite") {
    std::printf("PostgreSQL skipped: KALMORO_TEST_PG is not set\n");
  }
  return 0;
}
