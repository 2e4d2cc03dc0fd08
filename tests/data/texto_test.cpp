// Pure helpers of the data layer: folding, quoting, parameters, dates.
#include "data/texto.h"

#include <gtest/gtest.h>

#include "data/erro_banco.h"
#include "data/sql_params.h"
#include "data/tdatetime.h"
#include "data/value.h"

namespace kalmoro::data {
namespace {

// Accents in the folded set are dropped after upper-casing; other accented letters stay accented
// in capitals, and ß is left as it is.
TEST(RemoveAcentos, UpperCasesThenFoldsOnlyThePortugueseAccents) {
  const std::pair<const char*, const char*> casos[] = {
      {"ação", "ACAO"},
      {"Administração pública", "ADMINISTRACAO PUBLICA"},
      {"ÀÁÂÃ Ç ÈÉÊ ÌÍ ÒÓÔÕ ÚÜ", "AAAA C EEE II OOOO UU"},
      {"Ä Ë Î Ï Ñ Ö Ù Û ä ë î ï ñ ö ù û", "Ä Ë Î Ï Ñ Ö Ù Û Ä Ë Î Ï Ñ Ö Ù Û"},
      {"São Paulo (SP) 1990", "SAO PAULO (SP) 1990"},
      {"", ""},
      {"ÿ œ ß", "Ÿ Œ ß"},
  };
  for (const auto& [entrada, saida] : casos) EXPECT_EQ(RemoveAcentos(entrada), saida) << entrada;
  EXPECT_EQ(RemoveAcentos("a\xE7\xE3o"), "A\xE7\xE3O");  // not UTF-8: bytes kept
}

TEST(Aspas, DoublesInnerQuotes) {
  // Wraps the text in single quotes and doubles each inner one, so two quotes become four inside
  // the pair, six in all.
  EXPECT_EQ(Aspas("d'água"), "'d''água'");
  EXPECT_EQ(Aspas(""), "''");
  EXPECT_EQ(Aspas("''"), "''''''");
}

TEST(TranslateParams, RewritesNamedParametersAndLeavesTextAlone) {
  struct Caso {
    const char* sql;
    const char* sqlite;
    const char* pg;
    std::vector<std::string> nomes;
  };
  // A name repeated in any letter case reuses its first number; quoted text, double-quoted names,
  // comments, dollar quoting, :: casts and a colon after a digit are left untouched.
  const Caso casos[] = {
      {"select :pValue", "select ?1", "select $1", {"pValue"}},
      {"x = :a and y = :B and z = :A",
       "x = ?1 and y = ?2 and z = ?1",
       "x = $1 and y = $2 and z = $1",
       {"a", "B"}},
      {"select ':nao', \":nem\" -- :comentario\n, :sim",
       "select ':nao', \":nem\" -- :comentario\n, ?1",
       "select ':nao', \":nem\" -- :comentario\n, $1",
       {"sim"}},
      {"select a::int, /* :x */ :p1", "select a::int, /* :x */ ?1", "select a::int, /* :x */ $1", {"p1"}},
      {"select $$ :x $$, 'it''s :y', :z",
       "select $$ :x $$, 'it''s :y', ?1",
       "select $$ :x $$, 'it''s :y', $1",
       {"z"}},
      {"select 10:20", "select 10:20", "select 10:20", {}},
  };
  for (const Caso& c : casos) {
    const TranslatedSql s = TranslateParams(c.sql, Motor::SQLite);
    EXPECT_EQ(s.text, c.sqlite) << c.sql;
    // names lists each distinct name once, spelled as at its first use.
    EXPECT_EQ(s.names, c.nomes) << c.sql;
    EXPECT_EQ(TranslateParams(c.sql, Motor::PostgreSQL).text, c.pg) << c.sql;
  }
}

TEST(TranslateParams, BindsByNameInAnyCaseAndRefusesUnknownNames) {
  const TranslatedSql s = TranslateParams("select :PVALUE, :outro", Motor::SQLite);
  const Params p = {{"pValue", Value::Text("x")}};
  // One value per distinct name, in order: PVALUE binds to pValue regardless of case, and outro,
  // given nothing, binds null.
  const auto v = OrderParams(s, p);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0]->AsText(), "x");
  EXPECT_TRUE(v[1]->IsNull());
  // A supplied name the statement does not use is refused.
  EXPECT_THROW(OrderParams(s, {{"p1", Value::Integer(1)}}), ParameterError);
}

TEST(TDateTime, CountsDaysFrom30December1899) {
  // Day 0 is 30 December 1899, so 1 January 1900 is day 2, and noon adds 0.5.
  EXPECT_DOUBLE_EQ(CodificaDataHora(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(CodificaDataHora(1900, 1, 1), 2.0);
  EXPECT_DOUBLE_EQ(CodificaDataHora(2026, 12, 15, 12, 0, 0), 46371.5);
  const DataHora d = DecodificaDataHora(46371.5);
  EXPECT_EQ(d.ano, 2026);
  EXPECT_EQ(d.mes, 12);
  EXPECT_EQ(d.dia, 15);
  EXPECT_EQ(d.hora, 12);
  EXPECT_EQ(d.diaSemana, 2);  // a Tuesday
}

TEST(TDateTime, ReadsTheTextsTheEnginesGive) {
  struct Caso {
    const char* texto;
    bool ok;
    TDateTime valor;
  };
  // Accepted forms include ISO dates with a space or T, fractions of a second read as milliseconds
  // (.25 is 250) and day/month/year; impossible dates and hours fail.
  const Caso casos[] = {
      {"2026-12-15", true, CodificaDataHora(2026, 12, 15)},
      {"2026-12-15 13:30:05", true, CodificaDataHora(2026, 12, 15, 13, 30, 5)},
      {"2026-12-15T13:30:05.25+00", true, CodificaDataHora(2026, 12, 15, 13, 30, 5, 250)},
      {"15/12/2026 13:30", true, CodificaDataHora(2026, 12, 15, 13, 30, 0)},
      {"2026-02-30", false, 0},
      {"ontem", false, 0},
      {"2026-12-15 25:00:00", false, 0},
  };
  for (const Caso& c : casos) {
    // t starts at -1 so that a successful read must overwrite it.
    TDateTime t = -1;
    EXPECT_EQ(LeDataHora(c.texto, t), c.ok) << c.texto;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(t, c.valor) << c.texto;
    }
  }
  EXPECT_EQ(TextoIsoDataHora(CodificaDataHora(2026, 1, 2, 3, 4, 5)), "2026-01-02 03:04:05");
  // Null and unreadable text both give day 0.
  EXPECT_EQ(DataHoraDeValor(Value()), 0.0);
  EXPECT_EQ(DataHoraDeValor(Value::Text("lixo")), 0.0);
}

TEST(Value, ConvertsWithTheNullRules) {
  EXPECT_EQ(Value().AsText(), "");
  EXPECT_EQ(Value().AsInteger(), 0);
  EXPECT_EQ(Value::Text("12").AsInteger(), 12);
  // Leading spaces are skipped and the fraction truncated, so " 12.7" gives 12; unreadable text
  // gives 0, and whole reals print without a decimal part.
  EXPECT_EQ(Value::Text(" 12.7").AsInteger(), 12);
  EXPECT_EQ(Value::Text("abc").AsInteger(), 0);
  EXPECT_EQ(Value::Real(2.5).AsText(), "2.5");
  EXPECT_EQ(Value::Real(3).AsText(), "3");
  EXPECT_DOUBLE_EQ(Value::Text("1.25").AsReal(), 1.25);
}

}  // namespace
}  // namespace kalmoro::data
