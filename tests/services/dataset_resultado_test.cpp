/*
 * Checks how a database Result becomes a dataset. Field types and string sizes are chosen from the
 * column metadata and, where that is missing or contradicted, from the row values. The dataset is
 * written by StreamDeResultado and read back through LeStreamBin2 to compare the rows. A real
 * SQLite file is queried, and FormataTabela and FormataJson are checked for text output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/connection.h"
#include "services/dataset/de_resultado.h"
#include "services/dataset/formata.h"
#include "services/dataset/leitor_bin2.h"

namespace kalmoro::services::dataset {
namespace {

using data::Value;

// Every known type gets a non-empty declaredType. An Unknown column has none, so its type can only
// come from its values.
data::Column Coluna(const char* nome, data::ColumnType tipo, int tamanho = 0) {
  data::Column c;
  c.name = nome;
  c.type = tipo;
  c.size = tamanho;
  if (tipo != data::ColumnType::Unknown) c.declaredType = "declarado";
  return c;
}

// Writes the result as a bin2 stream and parses it again, returning the first element. std::get
// throws if that element is not a Dataset.
Dataset Relido(const data::Result& r) {
  StreamBin2 s;
  wire::ErroDecodificacao erro;
  EXPECT_TRUE(LeStreamBin2(StreamDeResultado(r), s, erro)) << erro.oque;
  return std::get<Dataset>(s.elementos.at(0));
}

// Traced rules: 5000000000 does not fit in 32 bits, so "grande" becomes LargeInt. "abcd" widens
// "longo" from 2 to 4. "amanhã" is not a date, so "datatorta" becomes String of size 6, its six
// letters (seven UTF-8 bytes). The Unknown columns become Integer, Float (an integer and a real),
// String of size 3 (longest of "xyz" and "12"), and String of size 1 when every value is null.
TEST(DatasetDeResultado, FieldTypesFollowTheMetadataAndTheValues) {
  using data::ColumnType;
  data::Result r;
  r.columns = {Coluna("i", ColumnType::Integer),        Coluna("grande", ColumnType::Integer),
               Coluna("b", ColumnType::BigInt),         Coluna("r", ColumnType::Real),
               Coluna("t", ColumnType::Text, 10),       Coluna("longo", ColumnType::Text, 2),
               Coluna("m", ColumnType::Memo),           Coluna("d", ColumnType::Date),
               Coluna("dh", ColumnType::DateTime),      Coluna("datatorta", ColumnType::Date),
               Coluna("ok", ColumnType::Boolean),       Coluna("bytes", ColumnType::Blob),
               Coluna("expr_int", ColumnType::Unknown), Coluna("expr_num", ColumnType::Unknown),
               Coluna("expr_txt", ColumnType::Unknown), Coluna("expr_nula", ColumnType::Unknown)};
  r.rows.push_back({Value::Integer(1), Value::Integer(5000000000LL), Value::Integer(7), Value::Real(1.5),
                    Value::Text("Ação"), Value::Text("abcd"), Value::Text("memo"), Value::Text("2024-03-15"),
                    Value::Text("2024-03-15 10:30:00"), Value::Text("amanhã"), Value::Integer(1),
                    Value::Blob(std::string("\0\1", 2)), Value::Integer(3), Value::Integer(2),
                    Value::Text("xyz"), Value()});
  r.rows.push_back({Value(), Value::Integer(1), Value(), Value::Integer(2), Value(), Value(), Value(),
                    Value(), Value(), Value::Text("x"), Value::Integer(0), Value(), Value::Integer(4),
                    Value::Real(0.25), Value::Integer(12), Value()});
  const std::vector<Campo> esperado = {
      {"i", TipoDado::Integer, 0},        {"grande", TipoDado::LargeInt, 0},
      {"b", TipoDado::LargeInt, 0},       {"r", TipoDado::Float, 0},
      {"t", TipoDado::String, 10},        {"longo", TipoDado::String, 4},
      {"m", TipoDado::Memo, 0},           {"d", TipoDado::DateTime, 0},
      {"dh", TipoDado::DateTime, 0},      {"datatorta", TipoDado::String, 6},
      {"ok", TipoDado::Boolean, 0},       {"bytes", TipoDado::Blob, 0},
      {"expr_int", TipoDado::Integer, 0}, {"expr_num", TipoDado::Float, 0},
      {"expr_txt", TipoDado::String, 3},  {"expr_nula", TipoDado::String, 1}};
  EXPECT_EQ(CamposDeResultado(r), esperado);

  const Dataset d = Relido(r);
  ASSERT_TRUE(d.esquema.has_value());
  // The schema written for a field is its default properties; nothing in the values changes them.
  EXPECT_EQ(d.esquema->campos[4], PropriedadesPadrao({"t", TipoDado::String, 10}));
  const Linha& l = d.linhas.at(0);
  EXPECT_EQ(l[1], Valor(std::int64_t{5000000000LL}));
  EXPECT_EQ(l[4], Valor(std::string("Ação")));
  // Dates become day counts. 2024-03-15 is 45366.0, and 10:30 adds 10.5 / 24 = 0.4375.
  EXPECT_EQ(l[7], Valor(45366.0));
  EXPECT_EQ(l[8], Valor(45366.4375));
  EXPECT_EQ(l[9], Valor(std::string("amanhã")));
  EXPECT_EQ(l[10], Valor(true));
  EXPECT_EQ(l[11], Valor(std::string("\0\1", 2)));
  EXPECT_EQ(d.linhas.at(1)[3], Valor(2.0));
  // An integer in a column typed String is written as its text, "12".
  EXPECT_EQ(d.linhas.at(1)[14], Valor(std::string("12")));
  EXPECT_TRUE(d.linhas.at(1)[0].Nulo());
}

// kMaiorString + 1 characters with no declared size cannot fit a String field, so the column
// becomes Memo.
TEST(DatasetDeResultado, LongTextWithoutSizeBecomesMemo) {
  data::Result r;
  r.columns = {Coluna("x", data::ColumnType::Unknown)};
  r.rows.push_back({Value::Text(std::string(kMaiorString + 1, 'a'))});
  EXPECT_EQ(CamposDeResultado(r).at(0).tipo, TipoDado::Memo);
}

// The file name carries the process id so concurrent runs do not share a database. varchar(60)
// gives String of size 60, timestamp gives DateTime, numeric(10,2) gives Float, and the expression
// codigo * 2 is typed Integer from its values. The inner scope closes the connection before the
// file is removed.
TEST(DatasetDeResultado, ARealSqliteQuery) {
  const auto arquivo =
      std::filesystem::temp_directory_path() / ("kalmoro_ds_" + std::to_string(::getpid()) + ".db");
  data::ConfigBanco config;
  config.conexao = arquivo.string();
  config.criaArquivo = true;
  {
    auto c = data::OpenConnection(config);
    c->ExecuteScript(
        "create table obras (codigo integer primary key, titulo varchar(60), cadastro timestamp, preco "
        "numeric(10,2));"
        "insert into obras values (1, 'Dom Casmurro', '2024-03-15 10:30:00', 12.5);"
        "insert into obras values (2, 'Iracema', null, null);");
    const Dataset d = Relido(
        c->Execute("select codigo, titulo, cadastro, preco, codigo * 2 as dobro from obras order by codigo"));
    const std::vector<Campo> campos = {{"codigo", TipoDado::Integer, 0},
                                       {"titulo", TipoDado::String, 60},
                                       {"cadastro", TipoDado::DateTime, 0},
                                       {"preco", TipoDado::Float, 0},
                                       {"dobro", TipoDado::Integer, 0}};
    EXPECT_EQ(d.campos, campos);
    ASSERT_EQ(d.linhas.size(), 2u);
    EXPECT_EQ(d.linhas[0],
              (Linha{std::int64_t{1}, std::string("Dom Casmurro"), 45366.4375, 12.5, std::int64_t{2}}));
    EXPECT_EQ(d.linhas[1],
              (Linha{std::int64_t{2}, std::string("Iracema"), Valor{}, Valor{}, std::int64_t{4}}));
  }
  std::filesystem::remove(arquivo);
}

// Currency is held as an int64 scaled by 10000, so 125000 prints as 12.5000 and -5 as -0.0005. A
// date with no fraction prints without a time, and a null prints as NULL. Each column is padded to
// the wider of its header and its values. In JSON, dates use the ISO form, nulls are null, and
// types carry their dat names.
TEST(Formata, TableAndJson) {
  Dataset d{"dataset",
            std::nullopt,
            {{"Codigo", TipoDado::Integer, 0},
             {"Titulo", TipoDado::String, 20},
             {"Data", TipoDado::DateTime, 0},
             {"Preco", TipoDado::Currency, 0}},
            {{std::int64_t{1}, std::string("Ação"), 45366.4375, std::int64_t{125000}},
             {std::int64_t{22}, Valor{}, 45291.0, std::int64_t{-5}}}};
  const StreamBin2 s{{d}};
  EXPECT_EQ(FormataTabela(s),
            "dataset dataset: 2 linhas\n"
            "Codigo | Titulo | Data                | Preco\n"
            "-------+--------+---------------------+--------\n"
            "1      | Ação   | 15/03/2024 10:30:00 | 12.5000\n"
            "22     | NULL   | 31/12/2023          | -0.0005\n");
  const std::string json = FormataJson(s);
  EXPECT_NE(json.find("\"Ação\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"2024-03-15T10:30:00\""), std::string::npos) << json;
  EXPECT_NE(json.find("12.5"), std::string::npos) << json;
  EXPECT_NE(json.find("null"), std::string::npos) << json;
  EXPECT_NE(json.find("\"tipo\": \"datInteger\""), std::string::npos) << json;
}

}  // namespace
}  // namespace kalmoro::services::dataset
