// The query functions, TQueryAux and the error log, on both engines.
#include "data/query.h"

#include <gtest/gtest.h>

#include <thread>

#include "data/dialect.h"
#include "data/erro_banco.h"
#include "data/pool.h"
#include "data/query_aux.h"
#include "support/banco_teste.h"

namespace kalmoro::data {
namespace {

using Query = teste::BancoTeste;

// On an empty Obras table each aggregate returns one row holding null, and the where clause
// returns no row at all. Both cases must read as 0, 0.0 or an empty string, and StringQuery
// overwrites the caller's "antes" instead of leaving it.
TEST_P(Query, NullAndMissingValuesReadAsZeroAndEmpty) {
  EXPECT_EQ(CountQuery("select max(Codigo) from Obras"), 0);
  EXPECT_EQ(CountQuery("select Codigo from Obras where Codigo = 1"), 0);
  EXPECT_EQ(FloatQuery("select max(Valor) from Exemplar"), 0.0);
  EXPECT_EQ(DateQuery("select max(Data_Cadastro) from Obras"), 0.0);
  std::string s = "antes";
  StringQuery("select max(Titulo) from Obras", s);
  EXPECT_EQ(s, "");

  ExecQuery("insert into Obras (Titulo) values (null)");
  TQueryAux q;
  q.OpenQuery("select Titulo, Tipo, Data_Cadastro from Obras");
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.AsString("Titulo"), "");
  EXPECT_EQ(q.AsInteger("Tipo"), 0);
  // Position 1 is Tipo, the second column of the select, so a null read by index also gives 0.0.
  EXPECT_EQ(q.AsFloat(1), 0.0);
  EXPECT_EQ(q.AsDateTime("Data_Cadastro"), 0.0);
  EXPECT_TRUE(q.IsNull("titulo"));  // names match in any letter case
}

// Each scalar function reads only the first column of the first row: ordered by Titulo, 'A' comes
// first, so the count query returns its Tipo 7 rather than a row count, and sum(Tipo) is 1 + 7 =
// 8, times 1.5 gives 12.0.
TEST_P(Query, ScalarsReadTheFirstColumnOfTheFirstRow) {
  ExecQuery("insert into Obras (Titulo, Tipo, Data_Cadastro) values ('B', 1, '2026-12-15 13:30:00')");
  ExecQuery("insert into Obras (Titulo, Tipo) values ('A', 7)");
  EXPECT_EQ(CountQuery("select count(*) from Obras"), 2);
  EXPECT_EQ(CountQuery("select Tipo from Obras order by Titulo"), 7);
  EXPECT_DOUBLE_EQ(FloatQuery("select sum(Tipo) * 1.5 from Obras"), 12.0);
  EXPECT_EQ(StringQuery("select Titulo from Obras order by Titulo desc"), "B");
  // max ignores the row with no Data_Cadastro, and the stored date must come back as the same day
  // count CodificaDataHora builds from its fields.
  EXPECT_DOUBLE_EQ(DateQuery("select max(Data_Cadastro) from Obras"),
                   CodificaDataHora(2026, 12, 15, 13, 30, 0));
}

TEST_P(Query, OnlyTheExactTextSemParametroMeansNoParameter) {
  // Against a statement that has :pValue, even "SEM PARAMETRO" and the empty text are bound as
  // ordinary values, each matching the one row that holds it.
  ExecQuery("insert into stop_words (Descricao) values (:pValue)", "SEM PARAMETRO");
  ExecQuery("insert into stop_words (Descricao) values (:pValue)", "");
  EXPECT_EQ(CountQuery("select count(*) from stop_words where Descricao = :pValue", "SEM PARAMETRO"), 1);
  EXPECT_EQ(CountQuery("select count(*) from stop_words where Descricao = :pValue", ""), 1);
  // Against a statement with no parameter, the lower-case text passes and the count covers both
  // rows, while the mixed-case text below is refused.
  EXPECT_EQ(CountQuery("select count(*) from stop_words", "sem parametro"), 2);
  // A value for a statement without the parameter fails before running: no entry.
  EXPECT_THROW(CountQuery("select count(*) from stop_words", "Sem parametro"), ParameterError);
  // Checked after all the calls, so neither the successful queries nor the refused one wrote to
  // the log.
  EXPECT_EQ(LogErros(), "");
}

TEST_P(Query, LongTextsAreStoredWhole) {
  // 200000 copies of 'x' followed by accented letters and both quote characters must come back
  // byte for byte, so the text is neither cut nor altered by quoting.
  std::string marc(200000, 'x');
  marc += "ção'\"";
  ExecQuery("insert into marc_obra (Obra, Marc) values (1, :pValue)", marc);
  EXPECT_EQ(StringQuery("select Marc from marc_obra where Obra = 1"), marc);
  // The list is bound by number: "1" goes to :p1 and "curto" to :p2, even though :p2 comes first
  // in the text.
  ExecQueryMemo("update marc_obra set Marc = :p2 where Obra = :p1", {"1", "curto"});
  EXPECT_EQ(StringQuery("select Marc from marc_obra where Obra = 1"), "curto");
}

TEST_P(Query, ARejectedStatementIsLoggedAndRaisedWithTheEnginesMessage) {
  const std::string sql = "select count(*) from TabelaQueNaoExiste";
  try {
    CountQuery(sql);
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    // The message checked is the engine's own wording, which differs between PostgreSQL and
    // SQLite.
    EXPECT_NE(std::string(e.what()).find(postgres() ? "does not exist" : "no such table"), std::string::npos)
        << e.what();
    const std::string log = LogErros();
    // Five lines: prefix and title, date, "Erro: " message, "SQL: " statement, blank.
    const std::string inicio = "Rotina/Tabela: CountQuery (Kalmoro)\r\nData: ";
    // rfind from position 0 matches only at the very start, so this entry must open the log.
    ASSERT_EQ(log.rfind(inicio, 0), 0u) << log;
    // Lines end with CRLF, and the empty fifth line gives the double CRLF after the statement.
    const size_t erro = log.find("\r\nErro: " + std::string(e.what()) + "\r\nSQL: " + sql + "\r\n\r\n");
    EXPECT_NE(erro, std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5);
  }
}

// Each failing call must add either an entry headed by its own title or nothing; the log size
// taken before each call isolates what that call appended.
TEST_P(Query, EachFunctionLogsUnderItsOwnTitleOrNotAtAll) {
  struct Caso {
    const char* titulo;  // "" = no entry
    std::function<void()> chamada;
  };
  // Not valid SQL on either engine, so every call below fails.
  const std::string ruim = "select from where";
  const Caso casos[] = {
      {"CountQuery (Kalmoro)", [&] { CountQuery(ruim); }},
      {"FloatQuery (Kalmoro)", [&] { FloatQuery(ruim); }},
      {"StringQuery (Kalmoro)", [&] { StringQuery(ruim); }},
      {"ExecQuery (Kalmoro)", [&] { ExecQuery(ruim); }},
      {"ExecQuery Memo (Kalmoro)", [&] { ExecQueryMemo(ruim, {}); }},
      {"", [&] { DateQuery(ruim); }},
      {"", [&] { ExecProc("ProcedimentoQueNaoExiste", {ArgInteiro(1)}); }},
      {"", [&] { TQueryAux().OpenQuery(ruim); }},
      {"", [&] { TQueryAux().ExecSQL(ruim); }},
  };
  for (const Caso& caso : casos) {
    const size_t antes = LogErros().size();
    EXPECT_THROW(caso.chamada(), EDatabaseError) << caso.titulo;
    const std::string novo = LogErros().substr(antes);
    // An empty title marks the calls that throw without logging: DateQuery, ExecProc and both
    // TQueryAux methods.
    if (*caso.titulo) {
      EXPECT_EQ(novo.rfind(std::string("Rotina/Tabela: ") + caso.titulo + "\r\n", 0), 0u) << novo;
    } else {
      EXPECT_EQ(novo, "");
    }
  }
}

TEST_P(Query, AFailedStringQueryEmptiesItsResult) {
  // The out parameter is cleared even when the query throws, so the old text can never pass for a
  // result.
  std::string resultado = "valor anterior";
  EXPECT_THROW(StringQuery("select Titulo from NaoExiste", resultado), EDatabaseError);
  EXPECT_EQ(resultado, "");
}

TEST_P(Query, TQueryAuxWalksRowsAndTrimsOnlyByPosition) {
  ExecQuery("insert into Idiomas (Descricao, Marc) values ('  Português ', 'por')");
  ExecQuery("insert into Idiomas (Descricao, Marc) values ('Inglês', 'eng')");
  TQueryAux q;
  // :qualquer receives "0", so both rows, with codes above zero, are returned in code order.
  q.OpenQuery("select Descricao, Codigo from Idiomas where Codigo > :qualquer order by Codigo", "0");
  ASSERT_EQ(q.RecordCount(), 2);
  // Read by name the value keeps its spaces; read by position on the next line it is trimmed.
  EXPECT_EQ(q.AsString("Descricao"), "  Português ");
  EXPECT_EQ(q.AsString(0), "Português");
  q.Next();
  EXPECT_FALSE(q.Eof());
  EXPECT_EQ(q.AsString(0), "Inglês");
  q.Next();
  EXPECT_TRUE(q.Eof());
  // First goes back to the first row, whose Codigo the test expects to be 1.
  q.First();
  EXPECT_EQ(q.AsInteger(1), 1);
  // Field describes the column; 252 is the size expected for Descricao.
  EXPECT_EQ(q.Field(0).size, 252);
  EXPECT_THROW(q.AsString("NaoExiste"), EDatabaseError);

  // Reopening replaces the earlier result: with no rows Eof is true at once, and a read by
  // position gives an empty text instead of throwing.
  q.OpenQuery("select Descricao from Idiomas where Codigo < 0");
  EXPECT_TRUE(q.Eof());
  EXPECT_EQ(q.AsString(0), "");
  // ExecSQL returns how many rows it changed, here both rows of Idiomas.
  EXPECT_EQ(q.ExecSQL("update Idiomas set Marc = 'x'"), 2);
}

TEST_P(Query, NoConnectionGoesBackInABrokenTransaction) {
  {
    // The connection goes back holding an uncommitted insert inside a failed transaction.
    PooledConnection c = ObtemConexao();
    c->Begin();
    c->Execute("insert into Idiomas (Descricao) values ('perdido')");
    EXPECT_THROW(c->Execute("select * from NaoExiste"), EDatabaseError);
  }  // returned inside a failed transaction
  // Three rounds, so each connection handed out again after a query is checked, and the lost
  // insert never becomes visible.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(CountQuery("select count(*) from Idiomas"), 0);
    PooledConnection c = ObtemConexao();
    EXPECT_FALSE(c->InTransaction());
  }
  // Borrowing again and again does not grow the pool past one connection.
  EXPECT_LE(TamanhoPool(), 1u);
}

TEST_P(Query, InsereConsultaWritesTheRowsOfAQueryOrNothing) {
  for (const char* d : {"Alemão", "Inglês", "Latim"}) {
    ExecQuery("insert into Idiomas (Descricao) values (:pValue)", d);
  }
  ExecQuery("create table Copia (Codigo integer)");
  // Three languages exist; leaving out Latim copies 2 rows, and a query with no rows inserts 0
  // without error.
  EXPECT_EQ(InsereConsulta("Copia", "Codigo", "select Codigo from Idiomas where Descricao <> 'Latim'"), 2);
  EXPECT_EQ(InsereConsulta("Copia", "Codigo", "select Codigo from Idiomas where Codigo < 0"), 0);
  EXPECT_EQ(CountQuery("select count(*) from Copia"), 2);
  EXPECT_EQ(CountQuery("select count(*) from Copia where Codigo in (select Codigo from Idiomas)"), 2);

  // A query the database rejects, or rows the table refuses, write nothing
  // and are logged with the whole statement.
  EXPECT_THROW(InsereConsulta("Copia", "Codigo", "select Codigo from NaoExiste"), EDatabaseError);
  // The log holds the full statement built from table, column and query, spelled exactly as shown.
  EXPECT_NE(LogErros().find("SQL: Insert into Copia (Codigo) select Codigo from NaoExiste"), std::string::npos)
      << LogErros();
  ExecQuery("create table Unica (Codigo integer primary key)");
  ExecQuery("insert into Unica (Codigo) values (2)");
  // One selected code equals the existing key 2, so the statement fails, and the count of 1 shows
  // none of the other codes was kept.
  EXPECT_THROW(InsereConsulta("Unica", "Codigo", "select Codigo from Idiomas"), EDatabaseError);
  EXPECT_EQ(CountQuery("select count(*) from Unica"), 1);
}

TEST_P(Query, ACallConnectionServesEveryQueryFunctionOfItsThread) {
  // Two idle connections, so that a statement outside the scope could be
  // handed either.
  {
    PooledConnection a = ObtemConexao();
    PooledConnection b = ObtemConexao();
  }
  EXPECT_FALSE(EmConexaoDaChamada());
  {
    // While a ConexaoDaChamada lives, query functions on this thread share one connection, so a
    // temporary table, seen only by the session that made it, is found by every later query in the
    // scope.
    ConexaoDaChamada chamada;
    EXPECT_TRUE(EmConexaoDaChamada());
    ExecQuery("create temp table Rascunho (Codigo integer)");
    PooledConnection outra = ObtemConexao();  // the other idle one
    {
      ConexaoDaChamada interna;  // keeps the outer connection
      ExecQuery("insert into Rascunho (Codigo) values (7)");
    }
    EXPECT_TRUE(EmConexaoDaChamada());
    EXPECT_EQ(CountQuery("select Codigo from Rascunho"), 7);
    TQueryAux q;
    q.OpenQuery("select count(*) from Rascunho");
    EXPECT_EQ(q.AsInteger(0), 1);
    // The other connection is a separate session, so the temporary table does not exist there.
    EXPECT_THROW(outra->Execute("select count(*) from Rascunho"), EDatabaseError);
    ExecQuery("drop table Rascunho");
  }
  EXPECT_FALSE(EmConexaoDaChamada());
  // A thread of its own has no call connection.
  std::thread([] { EXPECT_FALSE(EmConexaoDaChamada()); }).join();
  // The pool holds no more than the two connections made at the start.
  EXPECT_LE(TamanhoPool(), 2u);
}

TEST_P(Query, AStatementRunAgainWithOtherValuesStaysCorrect) {
  // One connection throughout, so that a statement kept prepared on it is
  // the one run again.
  ConexaoDaChamada chamada;
  ExecQuery("create table U (K integer primary key, V varchar(10))");
  const std::string insere = "insert into U (K, V) values (:k, :v)";
  ExecQueryParams(insere, {{"k", Value::Integer(1)}, {"v", Value::Text("a")}});
  ExecQueryParams(insere, {{"k", Value::Integer(2)}, {"v", Value()}});  // a null after a text
  // The duplicate key 1 fails, and the next insert with the same text must still work.
  EXPECT_THROW(ExecQueryParams(insere, {{"k", Value::Integer(1)}, {"v", Value::Text("b")}}), EDatabaseError);
  ExecQueryParams(insere, {{"k", Value::Integer(3)}, {"v", Value::Text("c")}});
  const std::string le = "select V from U where K = :k";
  EXPECT_EQ(ExecQueryParams(le, {{"k", Value::Integer(1)}}).rows.at(0).at(0).AsText(), "a");
  // Key 2 was stored as null, so the text bound for key 1 did not carry over.
  EXPECT_TRUE(ExecQueryParams(le, {{"k", Value::Integer(2)}}).rows.at(0).at(0).IsNull());
  EXPECT_EQ(ExecQueryParams(le, {{"k", Value::Integer(3)}}).rows.at(0).at(0).AsText(), "c");

  // The table made again in another shape: the same texts follow it.
  ExecQuery("drop table U");
  ExecQuery("create table U (V varchar(10), K integer)");
  // Columns are now in the other order; the insert names them, so it still stores K = 5 and V =
  // 'z'.
  ExecQueryParams(insere, {{"k", Value::Integer(5)}, {"v", Value::Text("z")}});
  EXPECT_EQ(ExecQueryParams(le, {{"k", Value::Integer(5)}}).rows.at(0).at(0).AsText(), "z");

  // More texts than are kept prepared.
  for (int i = 0; i < 200; ++i) {
    // Each i makes a distinct text, so every round is a new statement; for i = 3 the result is 5 +
    // 3 = 8.
    const std::string sql = "select K + " + std::to_string(i) + " from U where K = :k";
    const Result r = ExecQueryParams(sql, {{"k", Value::Integer(5)}});
    ASSERT_EQ(r.rows.at(0).at(0).AsInteger(), 5 + i);
  }
  ExecQuery("drop table U");
}

KALMORO_TESTE_MOTORES(Query);

}  // namespace
}  // namespace kalmoro::data
