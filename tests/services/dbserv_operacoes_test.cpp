// DBServ's queue, lookup, parameter and version operations, and DBServ as
// the clients reach it over the binary message.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "data/pool.h"
#include "data/query.h"
#include "data/versao.h"
#include "services/catalogo.h"
#include "services/dataset/leitor_bin2.h"
#include "services/dataset_service/operacoes.h"
#include "services/dbserv/dbserv.h"
#include "services/dispatch.h"
#include "services/mensagem.h"
#include "support/banco_teste.h"

namespace kalmoro::services::dbserv {
namespace {

// Adds patron 30 with RM '123', authority 12, and libraries 1 and 2 whose San_Devedores are 4 and
// 8.
class DBServOperacoesTest : public teste::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    if (IsSkipped()) return;
    auto c = data::ObtemConexao();
    c->ExecuteScript(
        "insert into Outrusu (Codigo, Nome, RM) values (30, 'Maria da Silva', '123');"
        "insert into Autoridades (Codigo, Descricao, Tipo) values (12, 'Machado de Assis', 100);"
        "insert into bibliotecas (Codigo, San_Devedores, Email) values (1, 4, 'biblioteca@exemplo.br');"
        "insert into bibliotecas (Codigo, San_Devedores, Email) values (2, 8, 'setorial@exemplo.br');");
  }

  // The tests use it for count(*) results and, at the Usuario check, for a plain column value.
  static int Conta(const std::string& sql) { return data::CountQuery(sql); }
};

TEST_P(DBServOperacoesTest, InsereFilaWithAndWithoutPatron) {
  TDBServ s;
  const int a = s.InsereFila("Fila d'água", 30, 2, "Mesa 1");
  // Patron 0 and an empty desk: this row must store a null Usuario.
  const int b = s.InsereFila("Sem leitor", 0, 1, "");
  EXPECT_GT(a, 0);
  // Codes grow with each insert, so b is above a.
  EXPECT_GT(b, a);
  EXPECT_EQ(data::StringQuery("select Nome from Filas where Codigo = " + std::to_string(a)), "Fila d'água");
  EXPECT_EQ(Conta("select Usuario from Filas where Codigo = " + std::to_string(a)), 30);
  EXPECT_EQ(Conta("select count(*) from Filas where Usuario is null and Codigo = " + std::to_string(b)), 1);
  // Both rows get a Data value although none was passed.
  EXPECT_EQ(Conta("select count(*) from Filas where Data is not null"), 2);
}

TEST_P(DBServOperacoesTest, InsereFilaFromConcurrentCallersGivesEachItsOwnCode) {
  constexpr int kChamadores = 8;
  std::vector<int> codigos(kChamadores);
  std::vector<std::thread> threads;
  for (int i = 0; i < kChamadores; ++i) {
    // i is captured by value and each thread writes only its own slot, so the vector needs no
    // lock; each thread also builds its own TDBServ.
    threads.emplace_back([&, i] {
      TDBServ s;
      codigos[i] = s.InsereFila("Fila " + std::to_string(i), 30, 1, "Mesa");
    });
  }
  for (auto& t : threads) t.join();
  const std::set<int> distintos(codigos.begin(), codigos.end());
  // Any duplicate code would shrink the set below 8.
  EXPECT_EQ(distintos.size(), static_cast<std::size_t>(kChamadores));
  // Each caller got the code of its own row.
  for (int i = 0; i < kChamadores; ++i) {
    EXPECT_GT(codigos[i], 0);
    // The name 'Fila i' ties each code back to the caller that asked for it.
    EXPECT_EQ(data::StringQuery("select Nome from Filas where Codigo = " + std::to_string(codigos[i])),
              "Fila " + std::to_string(i));
  }
}

TEST_P(DBServOperacoesTest, InsereFilaObraWritesOnlyTheSetColumns) {
  TDBServ s;
  struct Caso {
    int obra, exemplar, artigo;
    const char* onde;  // the columns that must be null
  };
  // Exemplar 0 and Artigo 0 or -1 mean not set and must be stored as null; positive values are
  // stored as given.
  const Caso casos[] = {
      {5, 0, -1, "Exemplar is null and Artigo is null"},
      {6, 0, 0, "Exemplar is null and Artigo is null"},
      {7, 70, -1, "Exemplar = 70 and Artigo is null"},
      {8, 0, 80, "Exemplar is null and Artigo = 80"},
      {9, 90, 91, "Exemplar = 90 and Artigo = 91"},
  };
  const int fila = s.InsereFila("Leituras", 30, 1, "");
  const std::string f = std::to_string(fila);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.obra);
    EXPECT_TRUE(s.InsereFilaObra(fila, c.obra, c.exemplar, c.artigo));
    EXPECT_EQ(Conta("select count(*) from Filas_Obras where Fila = " + f + " and Obra = " + std::to_string(c.obra) +
                    " and " + c.onde),
              1);
  }
  // The queue survives successful inserts.
  EXPECT_EQ(Conta("select count(*) from Filas where Codigo = " + f), 1);
}

TEST_P(DBServOperacoesTest, InsereFilaObraFailureDeletesTheQueue) {
  TDBServ s;
  const int fila = s.InsereFila("Vai falhar", 30, 1, "");
  // Work 0 is refused, the queue created just before is deleted with it, and no queue rows remain.
  EXPECT_FALSE(s.InsereFilaObra(fila, 0, 0, 0));
  EXPECT_EQ(Conta("select count(*) from Filas where Codigo = " + std::to_string(fila)), 0);
  EXPECT_EQ(Conta("select count(*) from Filas_Obras"), 0);

  // A database error: the table is gone.
  const int outra = s.InsereFila("Também", 30, 1, "");
  data::ObtemConexao()->ExecuteScript("drop table Filas_Obras");
  // With Filas_Obras dropped the insert fails inside the database; the call still returns false
  // and deletes the queue.
  EXPECT_FALSE(s.InsereFilaObra(outra, 5, 0, 0));
  EXPECT_EQ(Conta("select count(*) from Filas where Codigo = " + std::to_string(outra)), 0);
  // And InsereFila turns its own database error into 0.
  data::ObtemConexao()->ExecuteScript("drop table Filas");
  // With Filas dropped, InsereFila returns 0 instead of throwing.
  EXPECT_EQ(s.InsereFila("Sem tabela", 30, 1, ""), 0);
}

TEST_P(DBServOperacoesTest, GetNomeUsuarioByRegistrationNumber) {
  TDBServ s;
  // codigo is passed in and out: it goes in as the RM 123 and comes back as the patron code 30.
  // For an unknown RM the name is '0' and the code becomes 0.
  std::int32_t codigo = 123;
  EXPECT_EQ(s.GetNomeUsuario(codigo), "Maria da Silva");
  EXPECT_EQ(codigo, 30);
  codigo = 999;
  EXPECT_EQ(s.GetNomeUsuario(codigo), "0");
  EXPECT_EQ(codigo, 0);
}

TEST_P(DBServOperacoesTest, CfgBibReadsLibraryOneForBibZeroOrLess) {
  TDBServ s;
  // Library 0 or below reads library 1: results 4 and 8 are the San_Devedores of libraries 1 and
  // 2.
  EXPECT_EQ(s.CfgBib_Int(0, 0), 4);
  EXPECT_EQ(s.CfgBib_Int(0, -3), 4);
  EXPECT_EQ(s.CfgBib_Int(0, 1), 4);
  EXPECT_EQ(s.CfgBib_Int(0, 2), 8);
  EXPECT_EQ(s.CfgBib_Str(53, 0), "biblioteca@exemplo.br");
  EXPECT_EQ(s.CfgBib_Str(53, 2), "setorial@exemplo.br");
  // The text getter returns a numeric setting as its digits, here '8'.
  EXPECT_EQ(s.CfgBib_Str(0, 2), "8");
  // These two setting numbers give 0 and an empty string.
  EXPECT_EQ(s.CfgBib_Int(18, 1), 0);
  EXPECT_EQ(s.CfgBib_Str(200, 1), "");
}

TEST_P(DBServOperacoesTest, ValidaVersaoAgainstTheCompiledVersion) {
  TDBServ s;
  const data::Versao v = data::VersaoPrograma();
  struct Caso {
    int ano, server;
    bool ok;
    std::string msg;
  };
  // Same major and build pass, and a lower third argument passes. A different major fails, naming
  // the server major. A third argument above the compiled build fails, naming it as the minimum.
  const Caso casos[] = {
      {v.major, v.build, true, ""},
      {v.major, v.build - 1, true, ""},
      {v.major + 1, v.build, false,
       "Cliente está em versão diferente do servidor (Servidor = " + std::to_string(v.major) + ")!"},
      {v.major, v.build + 1, false,
       "O aplicativo requer uma versão superior do servidor de aplicação (Build mínimo = " +
           std::to_string(v.build + 1) + ")!"},
  };
  for (const auto& c : casos) {
    const servlib::TMensagem m = s.Valida_Versao(c.ano, 99, c.server, 99);
    // The expected message doubles as the failure note.
    EXPECT_EQ(m.Result, c.ok) << c.msg;
    EXPECT_EQ(m.sMsg, c.msg);
  }
}

TEST_P(DBServOperacoesTest, GetInfoAdicionaisDescribesTheAuthority) {
  TDBServ s;
  // Authority 12 gives its description; an unknown code gives an empty string.
  EXPECT_EQ(s.GetInfoAdicionais(true, false, true, 12), "Machado de Assis");
  EXPECT_EQ(s.GetInfoAdicionais(false, false, false, 999), "");
}

// As the desktop clients call it: the per-call factory and the wire types.
class DBServMensagemTest : public DBServOperacoesTest {
 protected:
  void SetUp() override {
    DBServOperacoesTest::SetUp();
    if (IsSkipped()) return;
    // Services are registered after the base data, so Chama can find the DBServ operations.
    RegistraServicos();
  }
  Resposta Chama(const char* operacao, std::vector<wire::Valor> args) {
    // The lookup is dereferenced directly, so the operation name must be registered.
    const Operacao& op = *ServLib().OperacaoPorNome("DBServ", operacao);
    // Encodes with a fresh client id, runs the request through the binary message handler, and
    // decodes the reply with a size limit of 1 << 26, which is 67108864 bytes.
    const std::string resposta =
        ProcessaMensagemBinaria(CodificaRequisicao(op, args, wire::NovoIdCliente(), {}), {});
    Resposta r;
    wire::ErroDecodificacao erro;
    EXPECT_TRUE(DecodificaResposta(resposta, op, 1u << 26, {}, r, erro)) << erro.oque;
    return r;
  }
};

TEST_P(DBServMensagemTest, CallsOverTheWire) {
  Resposta r = Chama("GetNomeUsuario", {std::int32_t{123}});
  ASSERT_FALSE(r.excecao) << r.texto;
  EXPECT_EQ(std::get<wire::Texto>(r.resultado.v).valor, "Maria da Silva");
  // The by-reference code comes back in the reply arguments: RM 123 becomes code 30.
  EXPECT_EQ(r.argumentos.at(0), wire::Valor(std::int32_t{30}));

  r = Chama("Valida_Versao", {std::int32_t{data::VersaoPrograma().major}, std::int32_t{1},
                              std::int32_t{data::VersaoPrograma().build}, std::int32_t{0}});
  ASSERT_FALSE(r.excecao) << r.texto;
  const auto& m = std::get<wire::Estrutura>(r.resultado.v);
  // The first field of the message struct is the result flag.
  EXPECT_EQ(m.campos.at(0), wire::Valor(true));

  r = Chama("GetData", {wire::Texto{"select Codigo, Nome from Outrusu", false}, true, std::int32_t{-1}});
  ASSERT_FALSE(r.excecao) << r.texto;
  dataset::StreamBin2 stream;
  wire::ErroDecodificacao erro;
  // GetData's result is binary and holds a Bin2 stream.
  ASSERT_TRUE(dataset::LeStreamBin2(std::get<wire::Binario>(r.resultado.v).bytes, stream, erro));
  EXPECT_EQ(std::get<dataset::Dataset>(stream.elementos.at(0)).linhas.size(), 1u);

  r = Chama("GetCodObras", {wire::Texto{"select * from nao_existe", false}});
  EXPECT_TRUE(r.excecao);
  // The database failure reaches the client as an exception of class EDatabaseError.
  EXPECT_EQ(r.classe, "EDatabaseError");

  r = Chama("CfgBib_Int", {std::int32_t{0}, std::int32_t{0}});
  ASSERT_FALSE(r.excecao) << r.texto;
  EXPECT_EQ(r.resultado, wire::Valor(std::int32_t{4}));

  r = Chama("GetSchemaAsXML", {});
  ASSERT_FALSE(r.excecao) << r.texto;
  const std::string xml = std::get<wire::Texto>(r.resultado.v).valor;
  EXPECT_NE(xml.find("<Name>Z_Servidor</Name>"), std::string::npos);
  EXPECT_NE(xml.find("<Name>Update_IB_Servidor</Name>"), std::string::npos);
  // The XML names the datasets but carries no statement text.
  EXPECT_EQ(xml.find("select"), std::string::npos) << "statements stay on the server";

  r = Chama("GetDatasetData", {wire::Texto{"Midia", false}, true, std::int32_t{-1}});
  ASSERT_FALSE(r.excecao) << r.texto;
  r = Chama("GetDatasetSchema", {wire::Texto{"NaoExiste", false}});
  EXPECT_TRUE(r.excecao);
  // The error text names the unknown dataset.
  EXPECT_NE(r.texto.find("NaoExiste"), std::string::npos);
  r = Chama("ExecuteSQLCommand", {wire::Texto{"delete from Outrusu", false}});
  EXPECT_TRUE(r.excecao);
  // ExecuteSQLCommand is refused by default, and the row stays.
  EXPECT_EQ(Conta("select count(*) from Outrusu"), 1);

  // An installation that turns it on runs the statement.
  dataset_service::PermiteExecuteSQLCommand(true);
  r = Chama("ExecuteSQLCommand", {wire::Texto{"delete from Outrusu", false}});
  // Switched off right after the call and before any assertion, so an early ASSERT return cannot
  // leave it on for later tests.
  dataset_service::PermiteExecuteSQLCommand(false);
  ASSERT_FALSE(r.excecao) << r.texto;
  // The result is the number of rows deleted, here the single patron.
  EXPECT_EQ(std::get<std::int32_t>(r.resultado.v), 1);
  EXPECT_EQ(Conta("select count(*) from Outrusu"), 0);
}

KALMORO_TESTE_MOTORES(DBServOperacoesTest);
KALMORO_TESTE_MOTORES(DBServMensagemTest);

}  // namespace
}  // namespace kalmoro::services::dbserv
