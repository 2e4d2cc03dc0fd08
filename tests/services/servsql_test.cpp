/*
 * Tests TServSQL, a service that runs one SQL statement with at most one bound value, on SQLite
 * and on PostgreSQL. SetUp builds two small tables through the BancoTeste fixture. Most tests call
 * CountQuery, FloatQuery, StringQuery, ExecQuery and Query directly on an instance, while
 * ServSQLMensagemTest sends the same calls as encoded binary requests through
 * ProcessaMensagemBinaria. The checks fix the return conventions: -1 when there is no row or the
 * value cannot be read, 0 or "" for null, and trailing blanks trimmed. Database failures must
 * reach the caller as EDatabaseError and must leave LogError.txt empty. Other tests cover the
 * factory that lends a kept instance, lends an extra one while it is busy, and renews a connection
 * the server has cut.
 */
#include "services/servsql/servsql.h"

#include <gtest/gtest.h>

#include <thread>

#include "data/pool.h"
#include "services/catalogo.h"
#include "services/dataset/leitor_bin2.h"
#include "services/dispatch.h"
#include "services/erros.h"
#include "services/mensagem.h"
#include "services/registro.h"
#include "support/banco_teste.h"

namespace kalmoro::services::servsql {
namespace {

using dataset::Dataset;
using dataset::Valor;

// Passed as the value in calls whose statement names no parameter. The error cases pass "SEM
// PARAMETRO" to such a statement and expect a failure, so only this exact text counts as "no
// value".
constexpr const char* kSem = "sem parametro";

class ServSQLTest : public teste::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    // BancoTeste::SetUp skips PostgreSQL runs when no cluster is configured, and the pool is not
    // set up then, so nothing below may run.
    if (IsSkipped()) return;
    auto c = data::ObtemConexao();
    // Row 1 has a note padded on both sides, for the trim checks. Row 2 has null price and note,
    // for the null-versus-no-row checks. Row 3 has a non-ASCII title and a whole-number price.
    // sq_vazia stays empty.
    c->ExecuteScript(
        "create table sq_obras (codigo integer, titulo varchar(60), preco numeric(10,2), nota varchar(20));"
        "create table sq_vazia (codigo integer);"
        "insert into sq_obras values (1, 'Dom Casmurro', 12.5, '  abc   ');"
        "insert into sq_obras values (2, 'Iracema', null, null);"
        "insert into sq_obras values (3, 'Ação', 7, 'xyz');");
    // A fresh kept instance for this test's database.
    RegistraServicos();
    RegistraServSQL();
  }
  void TearDown() override {
    // Lets the kept instance go before the database does.
    RegistraServSQL();
    BancoTeste::TearDown();
  }

  // Decodes the bytes Query returns and expects exactly one element in the stream. at(0) throws on
  // an empty stream, and std::get throws if the element is not a Dataset.
  static Dataset LeDataset(const std::string& bytes) {
    dataset::StreamBin2 s;
    wire::ErroDecodificacao erro;
    EXPECT_TRUE(dataset::LeStreamBin2(bytes, s, erro)) << erro.oque;
    EXPECT_EQ(s.elementos.size(), 1u);
    return std::get<Dataset>(s.elementos.at(0));
  }
};

// count(*) over an empty table returns a row holding 0, while a filter that matches nothing
// returns no row and gives -1. max() over an empty table gives a null row, which is 0. An empty
// parameter binds "" and matches no title, giving 0.
TEST_P(ServSQLTest, CountQueryTellsNoRowFromNull) {
  TServSQL s;
  EXPECT_EQ(s.CountQuery("select count(*) from sq_vazia", kSem), 0);
  EXPECT_EQ(s.CountQuery("select codigo from sq_obras where codigo = 99", kSem), -1);
  EXPECT_EQ(s.CountQuery("select max(codigo) from sq_vazia", kSem), 0);
  EXPECT_EQ(s.CountQuery("select count(*) from sq_obras", kSem), 3);
  EXPECT_EQ(s.CountQuery("select count(*) from sq_obras where titulo = :pValue", "Iracema"), 1);
  EXPECT_EQ(s.CountQuery("select count(*) from sq_obras where titulo = :pValue", ""), 0);
  // A value that does not read as an integer is a reading error, not a failure.
  EXPECT_EQ(s.CountQuery("select titulo from sq_obras where codigo = 1", kSem), -1);
  // A null text column reads as 0, not as -1, unlike the non-numeric title above.
  EXPECT_EQ(s.CountQuery("select nota from sq_obras where codigo = 2", kSem), 0);
}

// The same conventions for doubles: null gives 0.0, no row or text gives -1.0, and the parameter
// binds a non-ASCII title that matches row 3.
TEST_P(ServSQLTest, FloatQuery) {
  TServSQL s;
  EXPECT_DOUBLE_EQ(s.FloatQuery("select preco from sq_obras where codigo = 1", kSem), 12.5);
  EXPECT_DOUBLE_EQ(s.FloatQuery("select preco from sq_obras where codigo = 2", kSem), 0.0);
  EXPECT_DOUBLE_EQ(s.FloatQuery("select preco from sq_obras where codigo = 99", kSem), -1.0);
  EXPECT_DOUBLE_EQ(s.FloatQuery("select titulo from sq_obras where codigo = 1", kSem), -1.0);
  EXPECT_DOUBLE_EQ(s.FloatQuery("select preco from sq_obras where titulo = :pValue", "Ação"), 7.0);
}

// "  abc   " comes back as "  abc": only the trailing blanks go. Null and no row both give "". The
// text "3" bound against the integer column still finds row 3 on both engines.
TEST_P(ServSQLTest, StringQueryDropsTrailingBlanksOnly) {
  TServSQL s;
  EXPECT_EQ(s.StringQuery("select nota from sq_obras where codigo = 1", kSem), "  abc");
  EXPECT_EQ(s.StringQuery("select nota from sq_obras where codigo = 2", kSem), "");
  EXPECT_EQ(s.StringQuery("select nota from sq_obras where codigo = 99", kSem), "");
  EXPECT_EQ(s.StringQuery("select titulo from sq_obras where codigo = :pValue", "3"), "Ação");
}

// The result is the affected-row count: 0 for a filter that matches nothing, 2 for codes 1 and 2,
// then 4 once the insert adds a row. The value with a quote is bound rather than spliced, so it
// reads back unchanged.
TEST_P(ServSQLTest, ExecQueryCountsAffectedRows) {
  TServSQL s;
  EXPECT_EQ(s.ExecQuery("update sq_obras set nota = 'x' where codigo = 99", kSem), 0);
  EXPECT_EQ(s.ExecQuery("update sq_obras set nota = 'x' where codigo < 3", kSem), 2);
  EXPECT_EQ(s.ExecQuery("insert into sq_obras (codigo, titulo) values (4, :pValue)", "O'Neil"), 1);
  EXPECT_EQ(s.StringQuery("select titulo from sq_obras where codigo = 4", kSem), "O'Neil");
  EXPECT_EQ(s.ExecQuery("delete from sq_obras", kSem), 4);
}

TEST_P(ServSQLTest, QueryReturnsEveryRowWithItsFields) {
  TServSQL s;
  auto c = data::ObtemConexao();
  c->Begin();
  // 2500 rows, all committed before Query runs, check that Query returns every row of a large
  // result and that the last one is 2499.
  for (int i = 0; i < 2500; ++i) {
    c->Execute("insert into sq_vazia values (:p)", {{"p", data::Value::Integer(i)}});
  }
  c->Commit();
  c.Release();
  const Dataset todas = LeDataset(s.Query("select codigo from sq_vazia order by codigo", kSem));
  EXPECT_EQ(todas.nome, "dataset");
  ASSERT_EQ(todas.linhas.size(), 2500u);
  EXPECT_EQ(todas.linhas.back()[0], Valor(std::int64_t{2499}));

  const Dataset d =
      LeDataset(s.Query("select codigo, titulo, preco, nota from sq_obras order by codigo", kSem));
  ASSERT_TRUE(d.esquema.has_value());
  ASSERT_EQ(d.campos.size(), 4u);
  // varchar(60) comes back as a String field of size 60, and numeric(10,2) as Float.
  EXPECT_EQ(d.campos[1], (dataset::Campo{"titulo", dataset::TipoDado::String, 60}));
  EXPECT_EQ(d.campos[2].tipo, dataset::TipoDado::Float);
  ASSERT_EQ(d.linhas.size(), 3u);
  EXPECT_EQ(d.linhas[2][1], Valor(std::string("Ação")));
  // Row index 1 is code 2, whose price is null.
  EXPECT_TRUE(d.linhas[1][2].Nulo());

  // The parameter goes to the first one the statement names, whatever its name.
  const Dataset um = LeDataset(s.Query("select codigo from sq_obras where titulo = :qualquer", "Iracema"));
  ASSERT_EQ(um.linhas.size(), 1u);
  EXPECT_EQ(um.linhas[0][0], Valor(std::int64_t{2}));
  // An empty result still carries its field list.
  const Dataset nenhuma = LeDataset(s.Query("select codigo from sq_obras where 1 = 0", kSem));
  EXPECT_TRUE(nenhuma.linhas.empty());
  EXPECT_EQ(nenhuma.campos.size(), 1u);
}

TEST_P(ServSQLTest, DatabaseErrorsGoToTheClientAndNotToTheLog) {
  TServSQL s;
  struct Caso {
    const char* nome;
    std::function<void()> chamada;
  };
  // One bad statement per operation, plus a value given to statements that name no parameter,
  // checked for both CountQuery and Query.
  const Caso casos[] = {
      {"CountQuery", [&] { s.CountQuery("select count(*) from nao_existe", kSem); }},
      {"FloatQuery", [&] { s.FloatQuery("select x from", kSem); }},
      {"StringQuery", [&] { s.StringQuery("selec 1", kSem); }},
      {"ExecQuery", [&] { s.ExecQuery("update nao_existe set a = 1", kSem); }},
      {"Query", [&] { s.Query("select * from nao_existe", kSem); }},
      {"parâmetro que o comando não tem",
       [&] { s.CountQuery("select count(*) from sq_obras", "SEM PARAMETRO"); }},
      {"Query sem parâmetro no comando", [&] { s.Query("select * from sq_obras", "x"); }},
  };
  for (const auto& c : casos) {
    try {
      c.chamada();
      ADD_FAILURE() << c.nome << ": no error";
    } catch (const ErroServico& e) {
      EXPECT_EQ(e.Classe(), "EDatabaseError") << c.nome;
      EXPECT_STRNE(e.what(), "") << c.nome;
    }
    // The same instance serves the next call normally.
    EXPECT_EQ(s.CountQuery("select count(*) from sq_obras", kSem), 3) << c.nome;
  }
  // None of the failures above may reach the error log, which is read from the test's program
  // folder.
  EXPECT_EQ(LogErros(), "");
}

TEST_P(ServSQLTest, AKeptConnectionCutByTheServerIsRenewed) {
  if (!postgres()) GTEST_SKIP() << "a SQLite connection cannot be cut from outside";
  TServSQL s;
  // The backend process id of the instance's kept connection.
  const int pid = s.CountQuery("select pg_backend_pid()", kSem);
  // Terminates that backend from another pooled connection. The 200 ms sleep lets the termination
  // take effect before the next call.
  data::ObtemConexao()->Execute("select pg_terminate_backend(" + std::to_string(pid) + ")");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(s.CountQuery("select count(*) from sq_obras", kSem), 3);
  // A different backend id shows that the instance opened a new connection rather than only
  // retrying.
  EXPECT_NE(s.CountQuery("select pg_backend_pid()", kSem), pid);
}

TEST_P(ServSQLTest, TellsWhichDatabase) {
  TServSQL s;
  // The test expects code 3 on PostgreSQL and code 4 on SQLite, and a database user name only on
  // PostgreSQL.
  EXPECT_EQ(s.GetBaseServidor(), postgres() ? 3 : 4);
  if (postgres()) {
    EXPECT_FALSE(s.GetBaseUsuario().empty());
  } else {
    EXPECT_EQ(s.GetBaseUsuario(), "");
  }
}

TEST_P(ServSQLTest, ABusyKeptInstanceMeansAnExtraOneForTheCall) {
  // The factory registered for ServSQL must be a FabricaComVaga; the cast yields null otherwise,
  // and the ASSERT stops the test.
  auto fabrica = std::dynamic_pointer_cast<FabricaComVaga>(FabricaDe(*ServLib().ServicoPorNome("ServSQL")));
  ASSERT_NE(fabrica, nullptr);
  {
    // The second Obtem runs while the first loan is still held, so the factory has to create a
    // second instance.
    Emprestimo primeira = fabrica->Obtem();
    Emprestimo segunda = fabrica->Obtem();
    EXPECT_EQ(fabrica->InstanciasCriadas(), 2);
    auto& a = dynamic_cast<TServSQL&>(*primeira);
    auto& b = dynamic_cast<TServSQL&>(*segunda);
    EXPECT_NE(&a, &b);
    int ra = 0, rb = 0;
    // The two lent instances serve queries on separate threads at the same time, and both see the
    // three rows.
    std::thread t([&] { rb = b.CountQuery("select count(*) from sq_obras", kSem); });
    ra = a.CountQuery("select count(*) from sq_obras", kSem);
    t.join();
    EXPECT_EQ(ra, 3);
    EXPECT_EQ(rb, 3);
  }
  // The kept one is lent again; the extra one is gone.
  { Emprestimo denovo = fabrica->Obtem(); }
  EXPECT_EQ(fabrica->InstanciasCriadas(), 2);
}

// Through the binary message, as a desktop client calls it.
class ServSQLMensagemTest : public ServSQLTest {
 protected:
  // Builds a request for the named ServSQL operation with a new client id, processes it as the
  // server would, and decodes the answer. A decoding failure is reported, and an empty Resposta is
  // returned.
  Resposta Chama(const char* operacao, std::vector<wire::Valor> args) {
    const Operacao& op = *ServLib().OperacaoPorNome("ServSQL", operacao);
    const std::string pedido = CodificaRequisicao(op, args, wire::NovoIdCliente(), {});
    const std::string resposta = ProcessaMensagemBinaria(pedido, {});
    Resposta r;
    wire::ErroDecodificacao erro;
    EXPECT_TRUE(DecodificaResposta(resposta, op, 1u << 26, {}, r, erro)) << erro.oque;
    return r;
  }
  static wire::Valor Texto(const char* s) { return wire::Texto{s, false}; }
};

TEST_P(ServSQLMensagemTest, CallsOverTheWire) {
  Resposta r = Chama("CountQuery", {Texto("select count(*) from sq_vazia"), Texto(kSem)});
  ASSERT_FALSE(r.excecao) << r.texto;
  // CountQuery's result travels as a 32-bit integer.
  EXPECT_EQ(r.resultado, wire::Valor(std::int32_t{0}));

  r = Chama("StringQuery", {Texto("select titulo from sq_obras where codigo = :pValue"), Texto("3")});
  ASSERT_FALSE(r.excecao) << r.texto;
  EXPECT_EQ(std::get<wire::Texto>(r.resultado.v).valor, "Ação");

  r = Chama("Query", {Texto("select codigo, titulo from sq_obras order by codigo"), Texto(kSem)});
  ASSERT_FALSE(r.excecao) << r.texto;
  // Query's dataset arrives as wire binary, which LeDataset then decodes.
  EXPECT_EQ(LeDataset(std::get<wire::Binario>(r.resultado.v).bytes).linhas.size(), 3u);

  r = Chama("ExecQuery", {Texto("delete from nao_existe"), Texto(kSem)});
  EXPECT_TRUE(r.excecao);
  EXPECT_EQ(r.classe, "EDatabaseError");
  // The exception text carries the database's message, which names the missing table.
  EXPECT_NE(r.texto.find("nao_existe"), std::string::npos) << r.texto;

  r = Chama("GetBaseServidor", {});
  ASSERT_FALSE(r.excecao) << r.texto;
  EXPECT_EQ(r.resultado, wire::Valor(std::int32_t{postgres() ? 3 : 4}));

  // Every call above after the first went to the same kept instance.
  auto fabrica = std::dynamic_pointer_cast<FabricaComVaga>(FabricaDe(*ServLib().ServicoPorNome("ServSQL")));
  // Only one instance was ever created, although five calls went through the dispatcher.
  EXPECT_EQ(fabrica->InstanciasCriadas(), 1);
  EXPECT_EQ(LogErros(), "");
}

// Runs each suite twice, once per engine, with test names suffixed SQLite or PostgreSQL.
KALMORO_TESTE_MOTORES(ServSQLTest);
KALMORO_TESTE_MOTORES(ServSQLMensagemTest);

}  // namespace
}  // namespace kalmoro::services::servsql
