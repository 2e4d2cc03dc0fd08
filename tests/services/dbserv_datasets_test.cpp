// DBServ's datasets: the clients' own SQL (GetData, GetArtigos,
// GetCodObras), the schema datasets with their fixed field lists, the
// article record of GetArtigosSel, and the same datasets by name through the
// dataset-service operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/pool.h"
#include "services/dataset/leitor_bin2.h"
#include "services/dataset_service/dados.h"
#include "services/dbserv/dbserv.h"
#include "services/dbserv/esquema_dbserv.h"
#include "services/erros.h"
#include "support/banco_teste.h"

namespace kalmoro::services::dbserv {
namespace {

using dataset::Campo;
using dataset::Dataset;
using dataset::TipoDado;
using dataset::Valor;

// Bytes must hold exactly one dataset; anything else records a failure and returns an empty
// Dataset, so the caller's size checks fail instead of crashing.
Dataset LeDataset(const std::string& bytes) {
  dataset::StreamBin2 s;
  wire::ErroDecodificacao erro;
  EXPECT_TRUE(dataset::LeStreamBin2(bytes, s, erro)) << erro.oque << " em " << erro.onde;
  if (s.elementos.size() != 1 || !std::holds_alternative<Dataset>(s.elementos[0])) {
    ADD_FAILURE() << "not one dataset";
    return {};
  }
  return std::get<Dataset>(s.elementos[0]);
}

// Short builders of integer and text values, used to compare rows.
Valor I(std::int64_t v) { return v; }
Valor T(const char* s) { return std::string(s); }

// Fixture data: works 1 to 100 titled 'Obra i', queue rows for works 1 to 1301, and detail rows
// tied to work 5, articles 1 and 2, items 50 to 52 and patron 30.
class DBServDatasetsTest : public teste::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    // When the base fixture skips the test there is no database to fill.
    if (IsSkipped()) return;
    auto c = data::ObtemConexao();
    // The 1401 single-row inserts (100 works plus 1301 queue rows) run in one transaction,
    // committed before the script.
    c->Begin();
    for (int i = 1; i <= 100; ++i) {
      c->Execute("insert into Obras (Codigo, Titulo, Tipo) values (:c, :t, 1)",
                 {{"c", data::Value::Integer(i)}, {"t", data::Value::Text("Obra " + std::to_string(i))}});
    }
    // 1300 rows in queue 7 and one more in queue 8.
    for (int i = 1; i <= 1301; ++i) {
      // Rows 1 to 1300 go to queue 7 and row 1301 to queue 8, so queue 7 holds exactly 1300 works
      // and queues 7 and 8 together hold one more.
      c->Execute("insert into Filas_Obras (Fila, Obra) values (:f, :o)",
                 {{"f", data::Value::Integer(i <= 1300 ? 7 : 8)}, {"o", data::Value::Integer(i)}});
    }
    c->Commit();
    // Authors and publications go in out of order (Sequencial 2 before 1, 'Suplemento B' before
    // 'A'), so the tests see the order the queries impose. Item 52 points to location 99, which
    // has no Local row.
    c->ExecuteScript(
        "update Obras set Titulo = 'Memórias Póstumas', Abstract = 'Resumo longo', Serie_Vol = 'v. 2' "
        "  where Codigo = 5;"
        "insert into Numeros (Codigo, Obra, Ano, Volume, Numero) values (10, 5, '2020', '3', '7');"
        "insert into Exemplar (CodEx, Codigo, Obra, CodNum, Ano, Volume, Numero, Localizacao) "
        "  values (50, 'T-50', 5, 10, '2020', '3', '7', 1);"
        "insert into Exemplar (CodEx, Codigo, Obra, Localizacao) values (51, 'T-51', 2, 1);"
        "insert into Exemplar (CodEx, Codigo, Obra, Localizacao) values (52, 'T-52', 2, 99);"
        "insert into Local (Codigo, Descricao) values (1, 'Acervo geral');"
        "insert into artigos (Codigo, Numero, Titulo, Local, Data_Cadastro, Resumo) "
        "  values (1, 10, 'Artigo com autores', 'p. 10-20', '2024-03-15 10:30:00', 'Um resumo');"
        "insert into artigos (Codigo, Numero, Titulo, Local) values (2, 10, 'Artigo sem autores', 'p. 21');"
        "insert into Autoridades (Codigo, Descricao, Tipo) values (11, 'Segundo, Autor', 100);"
        "insert into Autoridades (Codigo, Descricao, Tipo) values (12, 'Primeiro, Autor', 100);"
        "insert into Autoridades (Codigo, Descricao, Tipo) values (13, 'Literatura brasileira', 150);"
        "insert into Autart (Artigo, Autoridade, Sequencial) values (1, 11, 2);"
        "insert into Autart (Artigo, Autoridade, Sequencial) values (1, 12, 1);"
        "insert into Assart (Artigo, Autoridade, Sequencial) values (1, 13, 1);"
        "insert into Assobra (Obra, Autoridade, Sequencial) values (5, 13, 1);"
        "insert into Autores (Codigo, Descricao, Tipo) values (12, 'Primeiro, Autor', 100);"
        "insert into Autores (Codigo, Descricao, Tipo) values (11, 'Segundo, Autor', 100);"
        "insert into Func_Autor (Codigo, Descricao) values (3, 'Ilustrador');"
        "insert into Autobra (Obra, Autoridade, Secundario, Funcao) values (5, 12, 1, 3);"
        "insert into Autobra (Obra, Autoridade, Secundario, Funcao) values (5, 11, 1, 0);"
        "insert into Autobra (Obra, Autoridade, Secundario, Funcao) values (5, 11, 0, 3);"
        "insert into Midias (Codigo, Descricao, Cmp1, Cmp7) values (4, 'DVD', 'Duração', 'Região');"
        "insert into Pub_Com (Codigo, Obra, Titulo) values (1, 5, 'Suplemento B');"
        "insert into Pub_Com (Codigo, Obra, Titulo) values (2, 5, 'Suplemento A');"
        "insert into Outrusu (Codigo, Nome, RM) values (30, 'Maria da Silva', '123');"
        "insert into Circula (Numero, Exemplar, Usuario, Obra, DataSai, DataEntr) "
        "  values (1, 50, 30, 5, '2024-03-01 09:00:00', '2024-03-15 00:00:00');"
        "insert into Reserva (Codigo, Obra, Usuario, Solicitacao, DataReserva) "
        "  values (1, 5, 30, 2, '2024-03-02 00:00:00');");
  }
};

TEST_P(DBServDatasetsTest, GetDataHonoursMaxRecsAndLoadSchema) {
  TDBServ s;
  const std::string sql = "select Codigo, Titulo from Obras order by Codigo";
  struct Caso {
    int maxRecs;
    std::size_t linhas;
  };
  // maxRecs caps the rows: 10 gives 10 and 0 gives none, while -1 gives all 100 and 500 still
  // gives 100, the size of the table.
  for (const Caso c : {Caso{10, 10}, Caso{-1, 100}, Caso{0, 0}, Caso{100, 100}, Caso{500, 100}}) {
    // With true the schema comes along; in every case the dataset is named 'dataset'.
    const Dataset d = LeDataset(s.GetData(sql, true, c.maxRecs));
    EXPECT_EQ(d.nome, "dataset");
    EXPECT_TRUE(d.esquema.has_value());
    EXPECT_EQ(d.linhas.size(), c.linhas) << "maxRecs " << c.maxRecs;
  }
  const Dataset d = LeDataset(s.GetData(sql, false, 10));
  EXPECT_FALSE(d.esquema.has_value());
  ASSERT_EQ(d.linhas.size(), 10u);
  // Rows are ordered by Codigo, so the tenth row is work 10.
  EXPECT_EQ(d.linhas[9], (dataset::Linha{I(10), T("Obra 10")}));
  // An unknown table surfaces as an exception, not as an empty dataset.
  EXPECT_THROW(s.GetData("select * from nao_existe", true, -1), std::exception);
}

TEST_P(DBServDatasetsTest, GetCodObrasListsUpTo1300Rows) {
  TDBServ s;
  const std::string mil300 = s.GetCodObras("select Obra from Filas_Obras where Fila = 7 order by Obra");
  // The list starts with -1, followed by the codes in order.
  EXPECT_EQ(mil300.rfind("-1, 1, 2, 3, ", 0), 0u);
  // The last six characters are ', 1300', so the list ends at the 1300th work.
  EXPECT_EQ(mil300.size() - mil300.rfind(", 1300"), 6u);
  // -1 plus 1300 codes gives 1300 separators.
  EXPECT_EQ(std::count(mil300.begin(), mil300.end(), ','), 1300);
  // 1301 rows exceed the limit, so the result is the marker text instead of a list.
  EXPECT_EQ(s.GetCodObras("select Obra from Filas_Obras where Fila in (7, 8)"), "ESTOUROU");
  EXPECT_EQ(s.GetCodObras("select Obra from Filas_Obras where Fila = 0"), "-1");
  // With two columns the code comes from Obra: the row gives 1301, not its Fila value 8.
  EXPECT_EQ(s.GetCodObras("select Fila, Obra from Filas_Obras where Fila = 8"), "-1, 1301");
  // Selecting only Fila raises ErroServico.
  EXPECT_THROW(s.GetCodObras("select Fila from Filas_Obras where Fila = 8"), ErroServico);
}

TEST_P(DBServDatasetsTest, SchemaDatasetsKeepTheirFieldLists) {
  TDBServ s;
  // Rows only, under the field list of the schema whatever the engine says.
  const Dataset obra = LeDataset(s.GetObras(5));
  EXPECT_EQ(obra.nome, "ObrasAll");
  EXPECT_FALSE(obra.esquema.has_value());
  // The schema fixes 57 fields whatever columns the engine reports.
  ASSERT_EQ(obra.campos.size(), 57u);
  EXPECT_EQ(obra.campos[0], (Campo{"Codigo", TipoDado::Integer, 0}));
  EXPECT_EQ(obra.campos[3], (Campo{"ISBN", TipoDado::String, 252}));
  EXPECT_EQ(obra.campos[7], (Campo{"Abstract", TipoDado::Memo, 0}));
  EXPECT_EQ(obra.campos[26], (Campo{"Serie_Vol", TipoDado::String, 10}));
  EXPECT_EQ(obra.campos[56], (Campo{"Meio_Fisico", TipoDado::Integer, 0}));
  ASSERT_EQ(obra.linhas.size(), 1u);
  EXPECT_EQ(obra.linhas[0][1], T("Memórias Póstumas"));
  EXPECT_EQ(obra.linhas[0][7], T("Resumo longo"));
  // ISBN was never set for work 5, so it arrives null.
  EXPECT_TRUE(obra.linhas[0][3].Nulo());
  // An unknown work gives the field list with no rows.
  EXPECT_TRUE(LeDataset(s.GetObras(999)).linhas.empty());

  const Dataset midia = LeDataset(s.GetMidia(4));
  ASSERT_EQ(midia.campos.size(), 9u);
  EXPECT_EQ(midia.campos[1], (Campo{"Descricao", TipoDado::String, 30}));
  EXPECT_EQ(midia.campos[8], (Campo{"Cmp7", TipoDado::String, 15}));
  ASSERT_EQ(midia.linhas.size(), 1u);
  EXPECT_EQ(midia.linhas[0][2], T("Duração"));
  EXPECT_EQ(midia.linhas[0][8], T("Região"));

  const Dataset pub = LeDataset(s.GetPubCom(5));
  ASSERT_EQ(pub.linhas.size(), 2u);
  // Ordered by title, so code 2 'Suplemento A' comes before code 1 'Suplemento B'.
  EXPECT_EQ(pub.linhas[0], (dataset::Linha{I(2), T("Suplemento A")}));

  const Dataset assobra = LeDataset(s.GetAssobra(5));
  ASSERT_EQ(assobra.linhas.size(), 1u);
  // The field name keeps its lower case.
  EXPECT_EQ(assobra.campos[0].nome, "descricao");
  EXPECT_EQ(assobra.linhas[0], (dataset::Linha{T("Literatura brasileira"), I(13)}));

  // Secondary authors only, the function outer-joined.
  const Dataset autobra = LeDataset(s.GetAutobra(5));
  ASSERT_EQ(autobra.campos.size(), 6u);
  EXPECT_EQ(autobra.campos[4], (Campo{"Func_Autor", TipoDado::String, 30}));
  ASSERT_EQ(autobra.linhas.size(), 2u);
  // Authority 12 has function 3, 'Ilustrador'. The secondary row of authority 11 has function 0,
  // which has no Func_Autor row, so its function is null while its type 100 still comes through.
  // The primary row of 11 is left out.
  for (const auto& l : autobra.linhas) {
    if (l[1] == I(12)) {
      EXPECT_EQ(l[4], T("Ilustrador"));
    } else {
      EXPECT_TRUE(l[4].Nulo());
      EXPECT_EQ(l[5], I(100));
    }
  }

  const Dataset ficha = LeDataset(s.GetFichaCirc(30));
  ASSERT_EQ(ficha.linhas.size(), 1u);
  EXPECT_EQ(ficha.campos[3], (Campo{"DataSai", TipoDado::DateTime, 0}));
  EXPECT_EQ(ficha.campos[6], (Campo{"Codigo", TipoDado::String, 15}));
  EXPECT_EQ(ficha.linhas[0][6], T("T-50"));
  EXPECT_EQ(ficha.linhas[0][9], T("Maria da Silva"));
  EXPECT_TRUE(ficha.linhas[0][1].Nulo());  // still on loan
  // The date travels as days plus a fraction, and 0.375 of a day is 9 hours.
  EXPECT_EQ(ficha.linhas[0][3], Valor(45352.375));  // 01/03/2024 09:00

  // The two calculated fields travel empty.
  const Dataset reserva = LeDataset(s.GetReserva(30));
  ASSERT_EQ(reserva.campos.size(), 9u);
  EXPECT_EQ(reserva.campos[8], (Campo{"Fila", TipoDado::String, 10}));
  ASSERT_EQ(reserva.linhas.size(), 1u);
  EXPECT_EQ(reserva.linhas[0][0], T("Memórias Póstumas"));
  // Fields 7 and 8 are the two calculated fields.
  EXPECT_TRUE(reserva.linhas[0][7].Nulo());
  EXPECT_TRUE(reserva.linhas[0][8].Nulo());
}

TEST_P(DBServDatasetsTest, GetArtigosBindsTheIssue) {
  TDBServ s;
  // Issue 10 is bound to :pNumero, and both of its articles come back ordered by title.
  const Dataset d = LeDataset(s.GetArtigos("select Codigo, Titulo from artigos where Numero = :pNumero order by Titulo", 10));
  EXPECT_EQ(d.nome, "Artigos");
  EXPECT_TRUE(d.esquema.has_value());
  ASSERT_EQ(d.linhas.size(), 2u);
  EXPECT_EQ(d.linhas[0][1], T("Artigo com autores"));
  // A statement without the :pNumero parameter throws.
  EXPECT_THROW(s.GetArtigos("select Codigo from artigos", 10), std::exception);
}

TEST_P(DBServDatasetsTest, GetArtigosSelGivesOneRecordWithFirstAuthorAndSubject) {
  TDBServ s;
  const Dataset com = LeDataset(s.GetArtigosSel(1));
  EXPECT_EQ(com.nome, "GetArtigosSel");
  ASSERT_TRUE(com.esquema.has_value());
  ASSERT_EQ(com.campos.size(), 9u);
  EXPECT_EQ(com.campos[3], (Campo{"Pagina", TipoDado::String, 30}));
  ASSERT_EQ(com.linhas.size(), 1u);
  // The row holds work 5, article code 1, the title, the article's Local as the page, and the
  // year, volume and number of issue 10. It ends with the author whose Sequencial is 1 (inserted
  // second) and the subject.
  EXPECT_EQ(com.linhas[0], (dataset::Linha{I(5), I(1), T("Artigo com autores"), T("p. 10-20"), T("2020"), T("3"),
                                           T("7"), T("Primeiro, Autor"), T("Literatura brasileira")}));

  const Dataset sem = LeDataset(s.GetArtigosSel(2));
  ASSERT_EQ(sem.linhas.size(), 1u);
  EXPECT_EQ(sem.linhas[0][2], T("Artigo sem autores"));
  // With no authors or subjects the two fields are empty strings, not null.
  EXPECT_EQ(sem.linhas[0][7], T(""));
  EXPECT_EQ(sem.linhas[0][8], T(""));

  // An unknown article gives no row.
  EXPECT_TRUE(LeDataset(s.GetArtigosSel(99)).linhas.empty());
}

TEST_P(DBServDatasetsTest, DatasetsByNameThroughTheDatasetService) {
  TDBServ s;
  const auto& esquema = s.Esquema();
  // The fixed condition of the stored statement: the items of work 2.
  const auto* exemplar = esquema.Dataset("exemplar");
  ASSERT_NE(exemplar, nullptr);
  // No parameters, schema requested, and no row limit (-1).
  const Dataset d = LeDataset(dataset_service::StreamDataset(s.Conexao(), *exemplar, {}, true, -1));
  EXPECT_EQ(d.nome, "Exemplar");
  ASSERT_EQ(d.linhas.size(), 2u);
  ASSERT_TRUE(d.esquema.has_value());
  // Item T-51 has location 1, 'Acervo geral'; T-52 points to location 99, which has no row, so its
  // description is null.
  for (const auto& l : d.linhas) EXPECT_TRUE(l[0] == T("T-51") ? l[10] == T("Acervo geral") : l[10].Nulo());
  // Every dataset of the schema runs on this engine with its field list.
  for (const auto& ds : esquema.datasets) {
    SCOPED_TRACE(ds.nome);
    // Each stored dataset must run on the current engine.
    EXPECT_NO_THROW(dataset_service::StreamDataset(s.Conexao(), ds, {}, true, -1));
    const Dataset so = LeDataset(dataset_service::StreamSoEsquema(ds));
    // The schema-only stream carries exactly the dataset's stream field list and no rows.
    EXPECT_EQ(so.campos, ds.CamposStream());
    EXPECT_TRUE(so.linhas.empty());
  }
}

KALMORO_TESTE_MOTORES(DBServDatasetsTest);

}  // namespace
}  // namespace kalmoro::services::dbserv
