/*
 * Tests the numbered library-parameter table and its reader. The table tests need no database:
 * they check ordering, coverage of 0 to 146 without 18, the SQL each number builds, and the
 * conversions of ValorParamBib. The fixture then seeds one city, two libraries and the
 * configuration tables. It reads parameters through ParamBib on each engine and compares their
 * text form.
 */
#include "data/param_bib.h"

#include <gtest/gtest.h>

#include "data/pool.h"
#include "data/tdatetime.h"
#include "support/banco_teste.h"

namespace kalmoro::data {
namespace {

// Entries must be strictly ascending by number. 0 to 146 is 147 numbers, and leaving out 18 gives
// the 146 entries checked below.
TEST(ParamBibTabela, EveryNumberUpTo146ButEighteenHasOneEntry) {
  int anterior = -1;
  for (const auto& d : TabelaParamBib()) {
    EXPECT_GT(d.numero, anterior) << "table out of order at " << d.numero;
    anterior = d.numero;
  }
  for (int n = 0; n <= kUltimoParamBib; ++n) {
    const DefParamBib* d = DefinicaoParamBib(n);
    if (n == 18) {
      EXPECT_EQ(d, nullptr);
    } else {
      ASSERT_NE(d, nullptr) << n;
      EXPECT_EQ(d->numero, n);
    }
  }
  EXPECT_EQ(TabelaParamBib().size(), 146u);
  EXPECT_EQ(DefinicaoParamBib(-1), nullptr);
  EXPECT_EQ(DefinicaoParamBib(147), nullptr);
  // Number 18 has no query. Library-scoped parameters filter bibliotecas by the code given, while
  // cfgbib and CfgBib_Web parameters build the same query for any library.
  EXPECT_EQ(SqlParamBib(18, 1), "");
  EXPECT_EQ(SqlParamBib(0, 3), "Select San_Devedores from bibliotecas where codigo = 3");
  EXPECT_EQ(SqlParamBib(17, 3), "Select Res_Exs_Disp from cfgbib");
  EXPECT_EQ(SqlParamBib(141, 3), "Select Solic_Impressao from CfgBib_Web");
}

TEST(ParamBibValor, ConversionsOfEachKind) {
  struct Caso {
    ValorParamBib valor;
    int inteiro;
    std::string texto;
    bool logico;
  };
  // Fractions round half to even (12.5 gives 12, 13.5 gives 14) and print with a decimal comma.
  // True converts to -1. A date converts to its whole days since 30/12/1899, which is 45366 for
  // 15/03/2024, and the time is printed only when it is not midnight.
  const Caso casos[] = {
      {ValorParamBib(), 0, "", false},
      {ValorParamBib::DeInteiro(7), 7, "7", true},
      {ValorParamBib::DeInteiro(0), 0, "0", false},
      {ValorParamBib::DeTexto(" 42 "), 42, " 42 ", true},
      {ValorParamBib::DeTexto("abc"), 0, "abc", false},
      {ValorParamBib::DeFracionario(12.5), 12, "12,5", true},
      {ValorParamBib::DeFracionario(13.5), 14, "13,5", true},
      {ValorParamBib::DeLogico(true), -1, "True", true},
      {ValorParamBib::DeLogico(false), 0, "False", false},
      {ValorParamBib::DeDataHora(CodificaDataHora(2024, 3, 15)), 45366, "15/03/2024", true},
      {ValorParamBib::DeDataHora(CodificaDataHora(2024, 3, 15, 10, 30)), 45366, "15/03/2024 10:30:00", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(c.valor.AsInteger(), c.inteiro);
    EXPECT_EQ(c.valor.AsString(), c.texto);
    EXPECT_EQ(c.valor.AsBoolean(), c.logico);
  }
  // Text with a decimal comma parses as a fraction.
  EXPECT_DOUBLE_EQ(ValorParamBib::DeTexto("2,25").AsFloat(), 2.25);
}

class ParamBibTest : public teste::BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    // Skipped runs return before touching the database.
    if (IsSkipped()) return;
    auto c = ObtemConexao();
    // Library 1 fills every column the cases read and belongs to city 1. Library 2 sets only
    // San_Devedores, so its other parameters are null. The two updates assume cfgbib and
    // CfgBib_Web already hold a row.
    c->ExecuteScript(
        "insert into cidades (Descricao, UF) values ('Belo Horizonte', 'MG');"
        "insert into bibliotecas (Codigo, Cidade, San_Devedores, ED_Rec_Msg, Multa1_Hora, TC_RB_Imp, TC_Solic_Cons, "
        "  TC_RB_Email, TC_RB_Salvar, MAX_HORA_EMP_HORA, BIO_PORTANEO) "
        "values (1, 1, 3, 'Obrigado, volte sempre', 12.5, 1, 2, 4, 8, '2024-03-15 18:30:00', '9090');"
        "insert into bibliotecas (Codigo, San_Devedores) values (2, 9);"
        "update cfgbib set Res_Exs_Disp = 5, USA_RM_TERMINAL = 2, Marc_Classif_Tag = '082';"
        "update CfgBib_Web set Solic_Cons = 1, Solic_Cons_Msg = 'Peça no balcão';");
  }
};

TEST_P(ParamBibTest, ReadsEachSourceAndKind) {
  struct Caso {
    int numero;
    int biblioteca;
    std::string texto;
  };
  // Some parameters combine columns. 90 is True because USA_RM_TERMINAL is 2, 110 adds 1 and 2
  // into 3, and 111 adds 1, 4 and 8 into 13. A library with no row gives 0, and a number with no
  // query gives empty text.
  const Caso casos[] = {
      {0, 1, "3"},                          // L integer
      {0, 2, "9"},                          // the library's own row
      {0, 5, "0"},                          // no such library
      {13, 1, "Obrigado, volte sempre"},    // L text
      {17, 1, "5"},                         // C integer
      {38, 1, "Belo Horizonte"},            // the library's city
      {38, 2, ""},                          // a library without city
      {48, 1, "082"},                       // C text
      {89, 1, "2"},                         //
      {90, 1, "True"},                      // USA_RM_TERMINAL = 2
      {94, 1, "12,5"},                      // fractional
      {110, 1, "3"},                        // TC_RB_Imp + TC_Solic_Cons
      {111, 1, "13"},                       // TC_RB_Imp + TC_RB_Email + TC_RB_Salvar
      {129, 1, "15/03/2024 18:30:00"},      // date-time
      {138, 1, "1"},                        // W integer
      {140, 1, "Peça no balcão"},           // W text
      {144, 1, "9090"},                     //
      {18, 1, ""},                          // no query
      {147, 1, ""},                         //
      {-1, 1, ""},                          //
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.numero) + " of library " + std::to_string(c.biblioteca));
    EXPECT_EQ(ParamBib(c.numero, c.biblioteca).AsString(), c.texto);
  }
  // The boolean reads as -1 as an integer. A number with no query reads as 0 as an integer and as
  // an empty value.
  EXPECT_EQ(ParamBib(90, 1).AsInteger(), -1);
  EXPECT_EQ(ParamBib(18, 1).AsInteger(), 0);
  EXPECT_TRUE(ParamBib(147, 1).Vazio());
}

TEST_P(ParamBibTest, EveryParameterReadsOnThisSchema) {
  // Every column the table names exists on both engines; nulls read as empty.
  for (const auto& d : TabelaParamBib()) {
    SCOPED_TRACE(d.numero);
    // Library 2 leaves most columns null, so this loop also shows that nulls read without
    // throwing. LogErros must stay empty afterwards.
    EXPECT_NO_THROW(ParamBib(d.numero, 2));
  }
  EXPECT_EQ(LogErros(), "");
}

// Instantiates this fixture's parameterized tests over the database engines.
KALMORO_TESTE_MOTORES(ParamBibTest);

}  // namespace
}  // namespace kalmoro::data
