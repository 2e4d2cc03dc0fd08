// Condition builders, dates and counters on both engines.
#include "data/dialect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

#include "data/erro_banco.h"
#include "data/query.h"
#include "data/transacao.h"
#include "support/banco_teste.h"

namespace kalmoro::data {
namespace {

using Dialeto = teste::BancoTeste;

// CondLike is a starts-with match, and both the column and the text are folded to upper case
// without accents. With these five rows the prefix ACAO matches every row except Reação, hence 4.
TEST_P(Dialeto, ConditionsFoldAccentsOnBothSides) {
  for (const char* t : {"Ação e reação", "AÇÃO COLETIVA", "Acao direta", "Reação", "ação"}) {
    ExecQuery("insert into Obras (Titulo) values (:pValue)", t);
  }
  struct Caso {
    std::string condicao;
    int esperado;
  };
  // Only "Ação e reação" and "Reação" contain REACAO, while every row contains CA once ÇÃ is
  // folded.
  const Caso casos[] = {
      {CondLike("Titulo", "  ação "), 4},  // starts with, blanks around the text
      {CondLike("Titulo", "ACAO"), 4},
      {CondLike("Titulo", "reacao"), 1},
      {CondContem("Titulo", "reação"), 2},
      {CondContem("Titulo", "ÇÃ"), 5},  // folded to CA, which "Acao direta" holds too
      {CondIgual("Titulo", " acao "), 1},
      {CondIgual("Titulo", "Ação coletiva"), 1},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(CountQuery("select count(*) from Obras where " + c.condicao), c.esperado) << c.condicao;
  }
  // When the text is a parameter name, the folding is applied to the bound value AÇÃO too, so only
  // the row "ação" matches.
  EXPECT_EQ(CountQuery("select count(*) from Obras where " + CondIgual("Titulo", ":pvalue"), "AÇÃO"), 1);
}

// A quote in the search text is doubled in the SQL literal. The injection text below is therefore
// compared as plain text and matches nothing.
TEST_P(Dialeto, AQuoteInTheSearchTextIsDoubled) {
  ExecQuery("insert into Obras (Titulo) values (:pValue)", "Olho d'água");
  const std::string cond = CondIgual("Titulo", "olho d'água");
  EXPECT_NE(cond.find("'OLHO D''AGUA'"), std::string::npos) << cond;
  EXPECT_EQ(CountQuery("select count(*) from Obras where " + cond), 1);
  EXPECT_EQ(CountQuery("select count(*) from Obras where " + CondLike("Titulo", "x' or '1'='1")), 0);
}

// Literals use ISO dates on both engines and read back as the same TDateTime.
TEST_P(Dialeto, DateLiteralsAreIsoOnBothEngines) {
  const TDateTime t = CodificaDataHora(2026, 12, 15, 13, 30, 5);
  EXPECT_EQ(DataSQL(t), "'2026-12-15'");
  EXPECT_EQ(DataHoraSQL(t), "'2026-12-15 13:30:05'");
  ExecQuery("insert into Obras (Titulo, Data_Cadastro) values ('x', " + DataHoraSQL(t) + ")");
  EXPECT_EQ(CountQuery("select count(*) from Obras where Data_Cadastro >= " + DataSQL(t)), 1);
  EXPECT_DOUBLE_EQ(DateQuery("select Data_Cadastro from Obras"), t);
}

TEST_P(Dialeto, ServerDateFollowsTheLibraryClock) {
  DefineRelogio([] { return std::chrono::system_clock::from_time_t(0) + std::chrono::hours(24 * 365); });
  const TDateTime agora = DataHoraServidor();
  // An empty function restores the library clock for the tests that follow.
  DefineRelogio({});
  const DataHora d = DecodificaDataHora(agora);
  // The fixed instant lies exactly at the 1970/1971 year boundary, and the test accepts either
  // year.
  EXPECT_TRUE(d.ano == 1970 || d.ano == 1971);
  // DataServidor carries no time-of-day fraction.
  EXPECT_DOUBLE_EQ(DataServidor() - std::trunc(DataServidor()), 0.0);
}

TEST_P(Dialeto, ProximoCodigoGivesTheCounterAndAdvancesIt) {
  struct Caso {
    int guardado, devolvido, deixado;
  };
  // Each case gives the stored counter, the code returned and the value left behind. A positive
  // counter is returned and incremented, while zero or a negative value restarts at 1 and leaves
  // 2.
  for (const Caso& c : {Caso{41, 41, 42}, Caso{0, 1, 2}, Caso{-5, 1, 2}, Caso{1, 1, 2}}) {
    ExecQuery("update proxcod set Reserva = " + std::to_string(c.guardado));
    EXPECT_EQ(ProximoCodigo("Reserva"), c.devolvido) << c.guardado;
    EXPECT_EQ(CountQuery("select Reserva from proxcod"), c.deixado) << c.guardado;
  }
  // A null counter also starts at 1. Column text that is not a plain name throws ParameterError.
  ExecQuery("update proxcod set Reserva = null");
  EXPECT_EQ(ProximoCodigo("Reserva"), 1);
  EXPECT_THROW(ProximoCodigo("Reserva = 0; drop table Obras; --"), ParameterError);
  ExecQuery("delete from proxcod");
  // With no row in proxcod there is no counter to advance, and this is an EDatabaseError rather
  // than a default value.
  EXPECT_THROW(ProximoCodigo("Reserva"), EDatabaseError);
}

// 1600 calls from eight threads must give 1600 distinct codes starting at 1 and leave the counter
// at 1601. This relies on the fixture's counter starting at 1 or below.
TEST_P(Dialeto, ProximoCodigoNeverRepeatsUnderConcurrency) {
  constexpr int kThreads = 8, kChamadas = 200;
  std::vector<std::vector<int>> codigos(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kChamadas; ++i) codigos[t].push_back(ProximoCodigo("Circula"));
    });
  }
  for (auto& th : threads) th.join();
  std::set<int> todos;
  for (const auto& v : codigos) todos.insert(v.begin(), v.end());
  EXPECT_EQ(todos.size(), static_cast<size_t>(kThreads * kChamadas));
  EXPECT_EQ(*todos.begin(), 1);
  EXPECT_EQ(*todos.rbegin(), kThreads * kChamadas);
  EXPECT_EQ(CountQuery("select Circula from proxcod"), kThreads * kChamadas + 1);
}

// Codes drawn inside a transaction are undone with it, so 41 is handed out again after the
// rollback.
TEST_P(Dialeto, ProximoCodigoInsideATransactionGoesWithIt) {
  ExecQuery("update proxcod set Filas = 41");
  {
    Transacao t;
    EXPECT_EQ(ProximoCodigo(t, "Filas"), 41);
    EXPECT_EQ(ProximoCodigo(t, "Filas"), 42);
  }  // rolled back
  EXPECT_EQ(ProximoCodigo("Filas"), 41);
}

// The name comes from Dta_Nome, not Nome. An unknown code or zero gives an empty string.
TEST_P(Dialeto, NomeBiblioteca) {
  ExecQuery("insert into Bibliotecas (Codigo, Nome, Dta_Nome) values (3, 'Central', 'Biblioteca Central')");
  EXPECT_EQ(NomeBiblioteca(3), "Biblioteca Central");
  EXPECT_EQ(NomeBiblioteca(4), "");
  EXPECT_EQ(NomeBiblioteca(0), "");
}

// Instantiates this fixture's parameterized tests over the database engines.
KALMORO_TESTE_MOTORES(Dialeto);

}  // namespace
}  // namespace kalmoro::data
