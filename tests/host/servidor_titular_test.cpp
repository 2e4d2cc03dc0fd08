/*
 * Checks that CarregaServidorTitular loads the ib_servidor row whose Titular column is 1, and
 * otherwise leaves ServidorTitular empty. The test points the data layer at a fresh SQLite file
 * and first loads with only a non-titular row. It then inserts a titular row and loads again to
 * read that row's name, access and port.
 */
#include "host/servidor_titular.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/database.h"
#include "pasta_temporaria.h"

namespace kalmoro::host {
namespace {

TEST(ServidorTitular, LoadsTheRowWithTitularOneOrStaysUnset) {
  teste::PastaTemporaria pasta;
  const std::string banco = pasta.dir() + "b.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(banco.c_str(), &db), SQLITE_OK);
  sqlite3_exec(
      db,
      "create table ib_servidor (Codigo integer primary key, Descricao varchar(252), Titular integer, "
      "Acesso integer, Porta varchar(10));"
      "insert into ib_servidor values (1, 'Outra', 0, 0, '8099');",
      nullptr, nullptr, nullptr);
  data::ConfigBanco config;
  config.conexao = banco;
  data::ConfiguraBanco(config);

  CarregaServidorTitular();
  EXPECT_FALSE(ServidorTitular().has_value());

  sqlite3_exec(db, "insert into ib_servidor values (2, 'Central', 1, 1, '8090')", nullptr, nullptr, nullptr);
  CarregaServidorTitular();
  ASSERT_TRUE(ServidorTitular().has_value());
  EXPECT_EQ(ServidorTitular()->nome, "Central");
  EXPECT_EQ(ServidorTitular()->acesso, 1);
  EXPECT_EQ(ServidorTitular()->porta, "8090");
  sqlite3_close(db);
  // Closes the database and clears the loaded server so this global state does not carry into
  // other tests.
  data::EncerraBanco();
  DefineServidorTitular(std::nullopt);
}

}  // namespace
}  // namespace kalmoro::host
