// Transactions, the pool and the engines' connection handling.
#include "data/transacao.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "data/clock.h"
#include "data/connection.h"
#include "data/erro_banco.h"
#include "data/pool.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "support/banco_teste.h"

namespace kalmoro::data {
namespace {

using Transacoes = teste::BancoTeste;

TEST_P(Transacoes, CommitKeepsEverythingAndAnAbandonedScopeNothing) {
  {
    Transacao t;
    // Insere returns the key named by returning; the second key is expected to follow the first by
    // one.
    const auto a = t.Insere("insert into Filas (Nome, Usuario) values (:nome, :u) returning Codigo",
                            {{"nome", Value::Text("primeira")}, {"u", Value::Integer(7)}});
    const auto b = t.Insere("insert into Filas (Nome) values ('segunda') returning Codigo");
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
    // The first key links a row in Filas_Obras inside the same transaction.
    t.ExecSQL("insert into Filas_Obras (Fila, Obra) values (:f, 10)", {{"f", Value::Integer(a)}});
    t.Commit();
  }
  EXPECT_EQ(CountQuery("select count(*) from Filas"), 2);
  EXPECT_EQ(CountQuery("select Usuario from Filas where Nome = 'primeira'"), 7);
  // The failing statement throws out of the scope before Commit, so the 'terceira' insert is
  // discarded with it.
  try {
    Transacao t;
    t.ExecSQL("insert into Filas (Nome) values ('terceira')");
    t.ExecSQL("insert into TabelaQueNaoExiste values (1)");
    t.Commit();
    FAIL();
  } catch (const EDatabaseError&) {
  }
  EXPECT_EQ(CountQuery("select count(*) from Filas"), 2);
  // A failure inside a transaction is logged too, with the statement naming the table.
  EXPECT_NE(LogErros().find("TabelaQueNaoExiste"), std::string::npos);
}

TEST_P(Transacoes, AnyNumberOfNamedParameters) {
  Params p;
  std::string sql = "select ";
  // Forty parameters v1 to v40 are added together: 40 × 41 / 2 = 820.
  for (int i = 1; i <= 40; ++i) {
    sql += (i > 1 ? " + :v" : ":v") + std::to_string(i);
    p.push_back({"v" + std::to_string(i), Value::Integer(i)});
  }
  Transacao t;
  EXPECT_EQ(t.Escalar(sql, p).AsInteger(), 820);
  // The same name twice, names in any letter case, a colon inside a literal.
  EXPECT_EQ(t.Escalar("select :A || ':naoParametro' || :a", {{"a", Value::Text("x")}}).AsText(),
            "x:naoParametrox");
  // A parameter the statement does not use is refused.
  EXPECT_THROW(t.Escalar("select 1", {{"sobra", Value::Integer(1)}}), ParameterError);
}

TEST_P(Transacoes, ColumnsDescribeThemselves) {
  PooledConnection c = ObtemConexao();
  const Result r = c->Execute(
      "select Codigo, Titulo, Notas, Data_Cadastro, count(*) as N from Obras group by Codigo, Titulo, Notas, "
      "Data_Cadastro");
  // Types follow the declared columns; Titulo reports size 252, Notas is read as Memo, and the
  // count column is not checked.
  ASSERT_EQ(r.columns.size(), 5u);
  EXPECT_EQ(r.columns[0].type, ColumnType::Integer);
  EXPECT_EQ(r.columns[1].type, ColumnType::Text);
  EXPECT_EQ(r.columns[1].size, 252);
  EXPECT_EQ(r.columns[2].type, ColumnType::Memo);
  EXPECT_EQ(r.columns[3].type, ColumnType::DateTime);
}

TEST_P(Transacoes, ThePoolHandsEachConnectionToOneCallerAndWaitsWhenFull) {
  ConfigBanco cfg = config();
  // Two connections at most, with a 50 ms wait when the pool is full.
  cfg.maxConexoes = 2;
  cfg.esperaPoolCheio = std::chrono::milliseconds(50);
  ConfiguraBanco(cfg);
  PooledConnection a = ObtemConexao();
  PooledConnection b = ObtemConexao();
  EXPECT_EQ(TamanhoPool(), 2u);
  std::atomic<bool> obteve{false};
  std::thread espera([&] {
    PooledConnection c = ObtemConexao();
    obteve = true;
  });
  // After four times esperaPoolCheio the thread still has nothing, and it succeeds once a is
  // released.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(obteve);
  a.Release();
  espera.join();
  EXPECT_TRUE(obteve);
  EXPECT_EQ(TamanhoPool(), 2u);

  // Many threads, few connections: every query still gets its own.
  std::vector<std::thread> ts;
  std::atomic<int> erros{0};
  b.Release();
  // Six threads share two connections for 120 queries in all; any error or wrong count is tallied.
  for (int i = 0; i < 6; ++i) {
    ts.emplace_back([&] {
      for (int j = 0; j < 20; ++j) {
        try {
          if (CountQuery("select count(*) from Obras") != 0) ++erros;
        } catch (...) {
          ++erros;
        }
      }
    });
  }
  for (auto& t : ts) t.join();
  EXPECT_EQ(erros, 0);
  EXPECT_LE(TamanhoPool(), 2u);
}

TEST_P(Transacoes, EsvaziaPoolClosesIdleConnectionsAndGoesOn) {
  PooledConnection emUso = ObtemConexao();
  CountQuery("select 1");
  // The connection CountQuery used came back idle, so the pool holds two; EsvaziaPool closes only
  // that one and leaves emUso open.
  EXPECT_EQ(TamanhoPool(), 2u);
  EsvaziaPool();
  EXPECT_EQ(TamanhoPool(), 1u);
  EXPECT_EQ(CountQuery("select 1"), 1);
  emUso.Release();
  // Two: emUso plus the connection opened for the query after the pool was emptied.
  EXPECT_EQ(TamanhoPool(), 2u);
}

TEST_P(Transacoes, IdleConnectionsAreClosed) {
  ConfigBanco cfg = config();
  // With zero idle time, the connection used by CountQuery is closed soon after it returns to the
  // pool.
  cfg.ociosidade = std::chrono::seconds(0);
  ConfiguraBanco(cfg);
  CountQuery("select 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(TamanhoPool(), 0u);
  ConfigBanco limites;
  // The flag picks between two sets of limits: true gives 30 connections and 300 s, false gives
  // 100 and 60 s.
  AplicaLimitesPool(limites, true);
  EXPECT_EQ(limites.maxConexoes, 30u);
  EXPECT_EQ(limites.ociosidade, std::chrono::seconds(300));
  AplicaLimitesPool(limites, false);
  EXPECT_EQ(limites.maxConexoes, 100u);
  EXPECT_EQ(limites.ociosidade, std::chrono::seconds(60));
}

TEST_P(Transacoes, PostgresSessionsUseTheLibraryTimeZone) {
  if (!postgres()) GTEST_SKIP() << "PostgreSQL only";
  // TZ is saved and restored afterwards, and tzset rereads it, so later tests see the original
  // zone.
  const char* antes = std::getenv("TZ");
  const std::string tz = antes ? antes : "";
  DefineFusoHorario("America/Sao_Paulo");
  ConfiguraBanco(config());  // new sessions
  const std::string fuso = StringQuery("show timezone");
  DefineFusoHorario("");
  if (tz.empty()) {
    unsetenv("TZ");
  } else {
    setenv("TZ", tz.c_str(), 1);
  }
  tzset();
  EXPECT_EQ(fuso, "America/Sao_Paulo");
}

TEST_P(Transacoes, AConnectionEndedByTheServerIsReplacedOnTheNextCall) {
  if (!postgres()) GTEST_SKIP() << "PostgreSQL only";
  // pg_backend_pid is the server process behind the connection the query ran on, which then
  // returns to the pool.
  const int pid = CountQuery("select pg_backend_pid()");
  {
    auto outra = OpenConnection(config());
    // Ending that server process from another connection leaves the pooled one dead; the next call
    // must get a new process and log nothing.
    outra->Execute("select pg_terminate_backend(" + std::to_string(pid) + ")");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(CountQuery("select pg_backend_pid()"), pid);
  EXPECT_EQ(LogErros(), "");
}

// Restarts the whole test cluster: tools/test.sh runs it alone, after the
// parallel run, so that it cuts no other test's connections.
TEST_P(Transacoes, ARestartedDatabaseIsReconnectedOnTheNextCall) {
  const char* restart = std::getenv("KALMORO_TEST_PG_RESTART");
  if (!postgres() || !restart) GTEST_SKIP() << "needs the PostgreSQL test cluster";
  ExecQuery("insert into Idiomas (Descricao) values ('antes')");
  EXPECT_EQ(TamanhoPool(), 1u);
  // The command in the environment variable restarts the cluster; its output is discarded and a
  // nonzero exit fails the test.
  ASSERT_EQ(std::system((std::string(restart) + " >/dev/null 2>&1").c_str()), 0);
  // The pooled connection died with the restart, yet the row must still be read and the pool still
  // hold one connection.
  EXPECT_EQ(StringQuery("select Descricao from Idiomas"), "antes");
  EXPECT_EQ(TamanhoPool(), 1u);
}

KALMORO_TESTE_MOTORES(Transacoes);

}  // namespace
}  // namespace kalmoro::data
