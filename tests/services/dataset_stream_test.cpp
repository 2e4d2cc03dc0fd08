/*
 * Checks the Bin2 dataset stream reader and writer against stored hex vectors and against data
 * built in code. Each vector must read and then write back byte for byte, and its decoded names,
 * fields and rows must match what the test expects. Writer output must read back equal, whether
 * the stream is written whole or row by row. The reader must turn truncated, altered and randomly
 * damaged input into an error with a message instead of crashing. Le, DatasetDe and DeltaDe pull a
 * stream and its typed elements out of bytes, and DatasetDeTodosOsTipos builds one dataset with a
 * field of each of 25 TipoDado names.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "services/dataset/escritor_bin2.h"
#include "services/dataset/leitor_bin2.h"
#include "services/vetores_hex.h"

namespace kalmoro::services::dataset {
namespace {

// Returns the bytes of a named hex vector; the first test treats an empty result as a missing
// vector.
std::string Vetor(const std::string& nome) {
  return testes::LeVetorHex(nome);
}

// A failed read is recorded with the decoder's message and position, but the test goes on with
// whatever the stream holds, so later checks then fail on their own.
StreamBin2 Le(const std::string& bytes) {
  StreamBin2 stream;
  wire::ErroDecodificacao erro;
  EXPECT_TRUE(LeStreamBin2(bytes, stream, erro)) << erro.oque << " em " << erro.onde;
  return stream;
}

// Both accessors fail the test by throwing if i is past the end (at) or if the element holds the
// other alternative (std::get).
const Dataset& DatasetDe(const StreamBin2& s, std::size_t i) {
  return std::get<Dataset>(s.elementos.at(i));
}
const Delta& DeltaDe(const StreamBin2& s, std::size_t i) {
  return std::get<Delta>(s.elementos.at(i));
}

// Reading then writing must reproduce each vector exactly, so any field the reader drops or
// normalises shows up here.
TEST(VetoresBin2, EveryVectorReadsAndWritesBackByteForByte) {
  for (const char* nome : {"dataset_basic", "dataset_noschema", "dataset_two_tables", "dataset_all_types",
                           "dataset_delta_request", "dataset_delta_response"}) {
    const std::string bytes = Vetor(nome);
    // An empty vector would read and write back trivially, so it is caught first.
    ASSERT_FALSE(bytes.empty()) << nome;
    StreamBin2 stream;
    wire::ErroDecodificacao erro;
    ASSERT_TRUE(LeStreamBin2(bytes, stream, erro)) << nome << ": " << erro.oque << " em " << erro.onde;
    EXPECT_EQ(EscreveStream(stream), bytes) << nome;
  }
}

TEST(VetoresBin2, BasicDatasetValues) {
  const StreamBin2 s = Le(Vetor("dataset_basic"));
  ASSERT_EQ(s.elementos.size(), 1u);
  const Dataset& d = DatasetDe(s, 0);
  EXPECT_EQ(d.nome, "dataset");
  ASSERT_TRUE(d.esquema.has_value());
  EXPECT_EQ(d.esquema->campos[1], PropriedadesPadrao({"Titulo", TipoDado::String, 252}));
  EXPECT_EQ(d.esquema->campos[0], PropriedadesPadrao({"Codigo", TipoDado::Integer, 0}, true));
  const std::vector<Campo> campos = {{"Codigo", TipoDado::Integer, 0},
                                     {"Titulo", TipoDado::String, 252},
                                     {"DataCadastro", TipoDado::DateTime, 0},
                                     {"Valor", TipoDado::Float, 0},
                                     {"Obs", TipoDado::Memo, 0}};
  EXPECT_EQ(d.campos, campos);
  ASSERT_EQ(d.linhas.size(), 2u);
  // Valor{} is the null value: row 0 has no Obs, and row 1 carries accented text that must survive
  // the string decoding.
  EXPECT_EQ(d.linhas[0], (Linha{std::int64_t{1}, std::string("Teste"), 45366.4375, 12.5, Valor{}}));
  EXPECT_EQ(d.linhas[1],
            (Linha{std::int64_t{2}, std::string("Ação"), 45291.0, 1234.5, std::string("Observação")}));
  // The same rows without a schema are the other vector.
  Dataset semEsquema = d;
  semEsquema.esquema.reset();
  // EscreveStream takes a StreamBin2 built from a one-element list, here the copy with no schema.
  EXPECT_EQ(EscreveStream({{semEsquema}}), Vetor("dataset_noschema"));
}

TEST(VetoresBin2, TwoTablesInRequestOrder) {
  const StreamBin2 s = Le(Vetor("dataset_two_tables"));
  ASSERT_EQ(s.elementos.size(), 2u);
  // The first table must equal the whole basic dataset, which fixes the order in which elements
  // are written.
  EXPECT_EQ(DatasetDe(s, 0), DatasetDe(Le(Vetor("dataset_basic")), 0));
  const Dataset& cidade = DatasetDe(s, 1);
  EXPECT_EQ(cidade.nome, "Cidade");
  EXPECT_EQ(cidade.campos[1], (Campo{"Nome", TipoDado::WideString, 50}));
  EXPECT_EQ(cidade.linhas.at(0), (Linha{std::int64_t{10}, std::string("São Paulo")}));
}

TEST(VetoresBin2, OneValueOfEveryType) {
  // Copied out because the stream returned by Le is a temporary that ends with the statement.
  const Dataset d = DatasetDe(Le(Vetor("dataset_all_types")), 0);
  ASSERT_EQ(d.campos.size(), 25u);
  // Field j holds type number j + 1, so the 25 fields cover type values 1 to 25 in order.
  for (int j = 0; j < 25; ++j) EXPECT_EQ(static_cast<int>(d.campos[j].tipo), j + 1);
  const Linha& v = d.linhas.at(0);
  EXPECT_EQ(v[0], Valor(std::string("abc")));
  EXPECT_EQ(v[2], Valor(-1.5));
  EXPECT_EQ(v[3], Valor(std::int64_t{12345678}));
  EXPECT_EQ(v[6], Valor(std::int64_t{4294967296}));
  EXPECT_EQ(v[7], Valor(true));
  // The length 3 is needed because a constructor taking only a char pointer would stop at the
  // leading zero byte.
  EXPECT_EQ(v[9], Valor(std::string("\x00\x01\xFF", 3)));
  EXPECT_EQ(v[10], Valor(std::string("Ação")));
  EXPECT_EQ(v[11], Valor(std::string("€")));
  EXPECT_EQ(v[13], Valor(std::int64_t{255}));
  EXPECT_EQ(v[14], Valor(std::int64_t{-1}));
  EXPECT_EQ(v[15], Valor(std::int64_t{65535}));
  EXPECT_EQ(v[16], Valor(std::int64_t{-300}));
  EXPECT_EQ(v[17], Valor(std::int64_t{4000000000}));
  EXPECT_EQ(v[18], Valor(std::uint64_t{5}));
  EXPECT_EQ(v[19], Valor(std::string("0F8FAD5B-D9CB-469F-A165-70867728950E")));
  EXPECT_EQ(v[20], Valor(std::string("<a/>")));
  // The decimal is compared through its text form rather than its raw bytes.
  EXPECT_EQ(TextoDecimal(std::get<Decimal96>(v[21].v)), "-123.45");
  EXPECT_EQ(v[22], Valor(0.5));
  // The second row is null in every field.
  for (const auto& nulo : d.linhas.at(1)) EXPECT_TRUE(nulo.Nulo());
}

TEST(VetoresBin2, DeltaRequestAndAnswer) {
  // Copied into pedido before the temporary stream goes away; the response below is built from
  // this copy.
  const Delta pedido = DeltaDe(Le(Vetor("dataset_delta_request")), 0);
  EXPECT_EQ(pedido.nome, "dataset");
  EXPECT_EQ(pedido.chaves, std::vector<std::string>{"Codigo"});
  ASSERT_EQ(pedido.mudancas.size(), 3u);
  // Three changes in order: an Alteracao, an Insercao whose fifth new value is null, and an
  // Exclusao keyed by its old Codigo 1.
  EXPECT_EQ(pedido.mudancas[0].tipo, TipoMudanca::Alteracao);
  EXPECT_EQ(pedido.mudancas[0].novos[1], Valor(std::string("Ação 2")));
  EXPECT_EQ(pedido.mudancas[1].tipo, TipoMudanca::Insercao);
  EXPECT_TRUE(pedido.mudancas[1].novos[4].Nulo());
  EXPECT_EQ(pedido.mudancas[2].tipo, TipoMudanca::Exclusao);
  EXPECT_EQ(pedido.mudancas[2].antigos[0], Valor(std::int64_t{1}));

  // The answer is the request with statuses and one UTF-8 message.
  Delta resposta = pedido;
  resposta.mudancas[0].situacao = SituacaoMudanca::Resolvida;
  resposta.mudancas[1].situacao = SituacaoMudanca::Falhou;
  resposta.mudancas[1].mensagem = "Registro já existe";
  resposta.mudancas[2].situacao = SituacaoMudanca::Resolvida;
  // Only statuses and one message differ from the request, and everything else is written back as
  // read, so the bytes must match the stored answer.
  EXPECT_EQ(EscreveStream({{resposta}}), Vetor("dataset_delta_response"));
}

// Shorthand for a field whose size is 0 unless given.
Campo C(const char* nome, TipoDado tipo, std::int32_t tamanho = 0) {
  return {nome, tipo, tamanho};
}

Dataset DatasetDeTodosOsTipos() {
  // Only three bytes of the decimal are set and the others stay as Decimal96 leaves them; the
  // round trip compares the value as a whole.
  Decimal96 dec;
  dec.bytes[0] = 0x39;
  dec.bytes[1] = 0x30;
  dec.bytes[14] = 2;
  Dataset d;
  d.nome = "tudo";
  d.campos = {C("s", TipoDado::String, 10),     C("dt", TipoDado::DateTime),    C("f", TipoDado::Float),
              C("cur", TipoDado::Currency),     C("ai", TipoDado::AutoInc),     C("i", TipoDado::Integer),
              C("li", TipoDado::LargeInt),      C("b", TipoDado::Boolean),      C("m", TipoDado::Memo),
              C("blob", TipoDado::Blob),        C("ws", TipoDado::WideString),  C("wm", TipoDado::WideMemo),
              C("lai", TipoDado::LargeAutoInc), C("by", TipoDado::Byte),        C("si", TipoDado::ShortInt),
              C("w", TipoDado::Word),           C("sm", TipoDado::SmallInt),    C("ca", TipoDado::Cardinal),
              C("lu", TipoDado::LargeUInt),     C("g", TipoDado::Guid),         C("x", TipoDado::Xml),
              C("dec", TipoDado::Decimal),      C("sf", TipoDado::SingleFloat), C("fc", TipoDado::FixedChar),
              C("fw", TipoDado::FixedWideChar)};
  // The schema is derived from the field list, so the writer has one to emit.
  d.esquema = EsquemaPadrao(d.campos);
  // Row 0 pushes values to type edges: the int32 minimum, the int64 and uint64 maximums, 1e300,
  // empty strings, embedded zero bytes and a character outside the Basic Multilingual Plane.
  d.linhas.push_back({std::string("Ação \u0081"),
                      -1.25,
                      1e300,
                      std::int64_t{-1},
                      std::int64_t{1},
                      std::int64_t{std::numeric_limits<std::int32_t>::min()},
                      std::int64_t{std::numeric_limits<std::int64_t>::max()},
                      false,
                      std::string(""),
                      std::string("\0\0x", 3),
                      std::string("𝄞 漢"),
                      std::string(""),
                      std::int64_t{0},
                      std::int64_t{0},
                      std::int64_t{-128},
                      std::int64_t{0},
                      std::int64_t{32767},
                      std::int64_t{0},
                      std::numeric_limits<std::uint64_t>::max(),
                      std::string("00000000-0000-0000-0000-000000000000"),
                      std::string("<x>é</x>"),
                      dec,
                      -2.5,
                      std::string("Z"),
                      std::string("ü")});
  d.linhas.emplace_back(d.campos.size());  // all NULL
  // A mostly null row in which only the memo at index 8 and the last field at index 24 are set.
  Linha alguns(d.campos.size());
  alguns[8] = std::string("só o memo");
  alguns[24] = std::string("w");
  d.linhas.push_back(alguns);
  return d;
}

// The stream mixes the all-types dataset, a delta with no changes, and a dataset with no schema
// and no rows; reading the written bytes must rebuild an equal stream.
TEST(EscritorBin2, WhatIsWrittenReadsBackEqual) {
  Delta vazio;
  vazio.nome = "vazio";
  const StreamBin2 original{
      {DatasetDeTodosOsTipos(), vazio, Dataset{"sem linhas", std::nullopt, {C("a", TipoDado::Integer)}, {}}}};
  const std::string bytes = EscreveStream(original);
  EXPECT_EQ(Le(bytes), original);
}

TEST(EscritorBin2, RowByRowEqualsWhole) {
  const Dataset d = DatasetDeTodosOsTipos();
  EscritorBin2 escritor;
  // The schema is passed by pointer, and &*d.esquema relies on DatasetDeTodosOsTipos having set
  // it; the refusal test below passes nullptr for none.
  escritor.IniciaDataset(d.nome, d.campos, &*d.esquema);
  for (const auto& l : d.linhas) escritor.Linha(l);
  escritor.TerminaDataset();
  // Start, rows, end, then Conclui must give the same bytes as the one-shot writer.
  EXPECT_EQ(escritor.Conclui(), EscreveStream({{d}}));
}

TEST(EscritorBin2, TextOutsideWindows1252BecomesQuestionMark) {
  Dataset d{"t", std::nullopt, {C("s", TipoDado::String, 5)}, {{std::string("a漢")}}};
  // The test expects characters outside Windows-1252 to come back as '?', one per character: 'a漢'
  // becomes 'a?'.
  EXPECT_EQ(DatasetDe(Le(EscreveStream({{d}})), 0).linhas[0][0], Valor(std::string("a?")));
}

TEST(EscritorBin2, EmptyDeltaIsOneCount) {
  Delta vazio;
  vazio.nome = "x";
  const std::string bytes = EscreveStream({{vazio}});
  // Bytes 12 to 15 must be zero, the single count that an empty delta carries.
  EXPECT_EQ(bytes.substr(12, 4), std::string(4, '\0'));
  // The total for a delta with no changes is 12 + 4 + 4 + 4 + 4 + 1 + 4 = 33 bytes.
  EXPECT_EQ(bytes.size(), 12u + 4u + 4u + 4u + 4u + 1u + 4u);
}

TEST(EscritorBin2, ValuesThatDoNotFitTheirTypeAreRefused) {
  struct Caso {
    TipoDado tipo;
    Valor valor;
  };
  // Each case breaks a range or a type. 1 << 31 is 2147483648, one past the int32 maximum; 40000
  // exceeds 32767; -1 is below a Byte. The rest are text for an integer, an integer for text, a
  // five-character Guid and a double for Decimal.
  const Caso casos[] = {{TipoDado::Integer, std::int64_t{1} << 31},
                        {TipoDado::SmallInt, std::int64_t{40000}},
                        {TipoDado::Byte, std::int64_t{-1}},
                        {TipoDado::Integer, std::string("12")},
                        {TipoDado::String, std::int64_t{12}},
                        {TipoDado::Guid, std::string("curto")},
                        {TipoDado::Decimal, 1.5}};
  for (const auto& c : casos) {
    // A fresh writer for each case, so an earlier refusal leaves no state behind.
    EscritorBin2 escritor;
    escritor.IniciaDataset("t", {C("a", c.tipo)}, nullptr);
    EXPECT_THROW(escritor.Linha({c.valor}), std::invalid_argument) << NomeTipo(c.tipo);
  }
  EscritorBin2 escritor;
  escritor.IniciaDataset("t", {C("a", TipoDado::Integer)}, nullptr);
  // An empty row given for one field is refused as well.
  EXPECT_THROW(escritor.Linha({}), std::invalid_argument);
}

TEST(LeitorBin2, EveryTruncationIsAnErrorNotACrash) {
  for (const char* nome : {"dataset_basic", "dataset_delta_request"}) {
    const std::string bytes = Vetor(nome);
    // Every proper prefix, from 0 bytes up to one byte short of the whole, must fail and leave a
    // message.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      StreamBin2 stream;
      wire::ErroDecodificacao erro;
      EXPECT_FALSE(LeStreamBin2(std::string_view(bytes).substr(0, n), stream, erro)) << nome << " " << n;
      EXPECT_FALSE(erro.oque.empty());
    }
  }
}

TEST(LeitorBin2, MalformedStreamsNameTheFault) {
  const std::string basic = Vetor("dataset_basic");
  // Overwrites bytes at an offset without changing the length, so only the targeted spot breaks.
  const auto com = [&](std::size_t onde, std::string bytes) {
    std::string s = basic;
    s.replace(onde, bytes.size(), bytes);
    return s;
  };
  struct Caso {
    const char* nome;
    std::string bytes;
  };
  // Each label names the fault its bytes cause; the last case instead appends one byte after a
  // valid stream.
  const Caso casos[] = {
      {"assinatura", com(0, "DABIN100")},
      {"índice além do fim", com(8, std::string("\xFF\x7F\x00\x00", 4))},
      {"contagem enorme de campos", com(0x227 + 4, std::string("\xFF\xFF\xFF\x7F", 4))},
      {"linhas demais", com(0x227, std::string("\xFF\xFF\x00\x00", 4))},
      {"tipo de dado 0", com(0x22F + 10, std::string("\x00", 1))},
      {"tipo de dado 99", com(0x22F + 10, std::string("\x63", 1))},
      {"elemento de tipo 7", com(0x2C9, std::string("\x07", 1))},
      {"offset de elemento", com(0x2D8, std::string("\x00\x00\x00\x00", 4))},
      {"bytes depois do índice", basic + "x"},
  };
  for (const auto& c : casos) {
    StreamBin2 stream;
    wire::ErroDecodificacao erro;
    EXPECT_FALSE(LeStreamBin2(c.bytes, stream, erro)) << c.nome;
    EXPECT_FALSE(erro.oque.empty()) << c.nome;
    // A failed read must leave the stream with no elements, not a partial result.
    EXPECT_TRUE(stream.elementos.empty()) << c.nome;
  }
}

TEST(LeitorBin2, RandomDamageNeverCrashes) {
  // A fixed seed makes every run damage the same bytes, so a crash can be replayed.
  std::mt19937 gerador(20240315);
  for (const char* nome : {"dataset_all_types", "dataset_two_tables", "dataset_delta_response"}) {
    const std::string original = Vetor(nome);
    for (int i = 0; i < 2000; ++i) {
      std::string bytes = original;
      const int estragos = 1 + static_cast<int>(gerador() % 4);
      // One to four random positions get random bytes, and the same position may be hit twice.
      for (int k = 0; k < estragos; ++k) bytes[gerador() % bytes.size()] = static_cast<char>(gerador());
      StreamBin2 stream;
      wire::ErroDecodificacao erro;
      // The result is ignored, because only getting here without a crash matters.
      LeStreamBin2(bytes, stream, erro);
    }
  }
}

}  // namespace
}  // namespace kalmoro::services::dataset
