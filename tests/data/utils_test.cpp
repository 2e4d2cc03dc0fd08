/*
 * Checks the data layer's standalone helpers: numbers and dates written with the decimal comma and
 * day/month/year order, hour differences, unique names, splitting, replacing and trimming text,
 * list membership, Roman numerals, code page 850 conversion, file size and date, the build version
 * and process counting. Most cases are tables of input and expected output looped with the input
 * as the failure message. The file tests share a fixture whose SetUp makes a temporary folder for
 * this process and whose TearDown removes it. The last suite uses the database fixture to check
 * the authority description lookup on each engine.
 */
#include "data/utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "data/arquivos.h"
#include "data/oem.h"
#include "data/processos.h"
#include "data/versao.h"
#include "kalmoro/version.h"

namespace kalmoro::data {
namespace {

TEST(Numeros, EhNumeroUsesTheDecimalComma) {
  struct Caso {
    const char* texto;
    bool numero;
  };
  const Caso casos[] = {{"12", true},     {"12,5", true},  {" -3,25 ", true}, {",5", true},
                        {"1,5E3", true},  {"12.5", false}, {"", false},       {"abc", false},
                        {"1,2,3", false}, {"-", false},    {"1e", false},     {"12a", false}};
  // The comma is the decimal mark; a sign, spaces around, a missing leading digit and an exponent
  // are allowed, while a point, a lone sign or a bare exponent fail.
  for (const auto& c : casos) EXPECT_EQ(EhNumero(c.texto), c.numero) << c.texto;
}

TEST(Numeros, EhInteiroAccepts32BitIntegersOnly) {
  struct Caso {
    const char* texto;
    bool inteiro;
  };
  // The limits of a signed 32-bit value: 2147483647 passes and one beyond fails on either side;
  // outer spaces pass, a comma or inner space does not.
  const Caso casos[] = {{"0", true},           {"-17", true},          {" +42 ", true}, {"2147483647", true},
                        {"2147483648", false}, {"-2147483649", false}, {"1,0", false},  {"", false},
                        {"+-1", false},        {"12 3", false}};
  for (const auto& c : casos) EXPECT_EQ(EhInteiro(c.texto), c.inteiro) << c.texto;
}

TEST(Numeros, NumeroComPontoWritesAPointAndZeroForNonPositive) {
  EXPECT_EQ(NumeroComPonto(12.5), "12.5");
  EXPECT_EQ(NumeroComPonto(0.1), "0.1");
  EXPECT_EQ(NumeroComPonto(1300), "1300");
  EXPECT_EQ(NumeroComPonto(0), "0");
  // Negative numbers give "0", as zero does.
  EXPECT_EQ(NumeroComPonto(-4.75), "0");
}

TEST(Datas, EhDataChecksTheCalendar) {
  struct Caso {
    const char* texto;
    bool data;
  };
  // Day/month/year with slashes, one or two digits for day and month and a two- or four-digit
  // year; 29 February follows leap years, and a time part is refused.
  const Caso casos[] = {{"15/03/2024", true},  {"1/2/2024", true},    {"29/02/2024", true},
                        {"29/02/2023", false}, {"31/04/2024", false}, {"00/01/2024", false},
                        {"10/13/2024", false}, {"2024-03-15", false}, {"15/03/24", true},
                        {"15/03/202", false},  {"", false},           {"15/03/2024 10:00", false}};
  for (const auto& c : casos) EXPECT_EQ(EhData(c.texto), c.data) << c.texto;
}

TEST(Datas, UltimoDiaMesKnowsLeapYears) {
  EXPECT_EQ(UltimoDiaMes(2, 2024), 29);
  EXPECT_EQ(UltimoDiaMes(2, 2023), 28);
  // 1900 is not a leap year and 2000 is, under the century rule.
  EXPECT_EQ(UltimoDiaMes(2, 1900), 28);
  EXPECT_EQ(UltimoDiaMes(2, 2000), 29);
  EXPECT_EQ(UltimoDiaMes(12, 2024), 31);
  EXPECT_EQ(UltimoDiaMes(4, 2024), 30);
  EXPECT_THROW(UltimoDiaMes(13, 2024), std::invalid_argument);
}

TEST(Datas, DiferencaHorasCrossesMidnight) {
  // An end earlier than the start falls on the next day: 23:00 to 01:00 is two hours, and missing
  // seconds read as zero.
  EXPECT_EQ(DiferencaHoras("23:00:00", "01:00:00"), "02:00:00");
  EXPECT_EQ(DiferencaHoras("08:15:30", "17:45:00"), "09:29:30");
  EXPECT_EQ(DiferencaHoras("10:00", "10:00"), "00:00:00");
  // 23:59:59 to 00:00:00 is one second, so midnight also counts as the next day.
  EXPECT_EQ(DiferencaHoras("23:59:59", "00:00:00"), "00:00:01");
  EXPECT_THROW(DiferencaHoras("25:00:00", "01:00:00"), std::invalid_argument);
  EXPECT_THROW(DiferencaHoras("10:00:00", "dez"), std::invalid_argument);
}

TEST(Textos, NomeUnicoGivesDistinctTwelveDigitNames) {
  std::set<std::string> nomes;
  // Twelve hexadecimal digits each, and all 1000 draws must differ.
  for (int i = 0; i < 1000; ++i) {
    const std::string nome = NomeUnico();
    ASSERT_EQ(nome.size(), 12u);
    EXPECT_EQ(nome.find_first_not_of("0123456789ABCDEF"), std::string::npos) << nome;
    nomes.insert(nome);
  }
  EXPECT_EQ(nomes.size(), 1000u);
  // Another thread draws from its own generator, never repeating this one's.
  std::string deOutraThread;
  std::thread([&] { deOutraThread = NomeUnico(); }).join();
  EXPECT_EQ(nomes.count(deOutraThread), 0u);
}

TEST(Textos, SeparaKeepsEmptyPieces) {
  struct Caso {
    const char* texto;
    const char* separador;
    std::vector<std::string> pecas;
  };
  const Caso casos[] = {
      {"a;b;c", ";", {"a", "b", "c"}},
      {"a;;b", ";", {"a", "", "b"}},
      {"abc", ";", {"abc"}},
      {";a;", ";", {"", "a", ""}},
      {"", ";", {""}},
      {"a<>b<><>c", "<>", {"a", "b", "", "c"}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : casos) {
    // Pieces are appended after the list's earlier items, hence "antes" first in each result; an
    // empty separator gives the whole text as one piece.
    std::vector<std::string> lista = {"antes"};
    Separa(c.texto, c.separador, lista);
    std::vector<std::string> esperado = {"antes"};
    esperado.insert(esperado.end(), c.pecas.begin(), c.pecas.end());
    EXPECT_EQ(lista, esperado) << c.texto;
  }
}

TEST(Textos, SubstituiTudoDoesNotRescan) {
  // Each match is replaced once and the scan resumes after it: "aaa" with a→aa gives six a's,
  // "aaaa" with aa→a gives "aa", and an empty pattern leaves the text as is.
  EXPECT_EQ(SubstituiTudo("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(SubstituiTudo("abcabc", "bc", "X"), "aXaX");
  EXPECT_EQ(SubstituiTudo("aaaa", "aa", "a"), "aa");
  EXPECT_EQ(SubstituiTudo("abc", "", "X"), "abc");
  EXPECT_EQ(SubstituiTudo("ação ação", "ção", "cao"), "acao acao");
}

TEST(Textos, CortaTextoTrimsAndCountsCharacters) {
  // Whitespace at both ends goes first, then the length counts characters, not bytes, so "ação"
  // cut to 3 keeps "açã"; zero or negative lengths give an empty text.
  EXPECT_EQ(CortaTexto("  abcdef  ", 3), "abc");
  EXPECT_EQ(CortaTexto("\tabc\r\n", 10), "abc");
  EXPECT_EQ(CortaTexto("ação", 3), "açã");
  EXPECT_EQ(CortaTexto("abc", 0), "");
  EXPECT_EQ(CortaTexto("abc", -1), "");
}

TEST(Textos, NaListaMatchesWholeItems) {
  // The item must equal one whole comma-separated entry, letter case counts, and an empty item
  // matches an empty entry.
  EXPECT_TRUE(NaLista("b", "a,b,c"));
  EXPECT_TRUE(NaLista("a", "a"));
  EXPECT_TRUE(NaLista("", "a,,c"));
  EXPECT_FALSE(NaLista("b", "a,bc"));
  EXPECT_FALSE(NaLista("a,b", "a,b"));
  EXPECT_FALSE(NaLista("B", "a,b"));
}

TEST(Textos, RomanoUsesSubtractiveNotation) {
  struct Caso {
    int numero;
    const char* romano;
  };
  // Zero and negatives give an empty text; 1994 is M, CM, XC, IV.
  const Caso casos[] = {{0, ""},           {1, "I"},         {4, "IV"},           {9, "IX"},
                        {14, "XIV"},       {40, "XL"},       {90, "XC"},          {400, "CD"},
                        {1994, "MCMXCIV"}, {2024, "MMXXIV"}, {3999, "MMMCMXCIX"}, {-5, ""}};
  for (const auto& c : casos) EXPECT_EQ(Romano(c.numero), c.romano) << c.numero;
}

TEST(Textos, OemParaAnsiReadsCodePage850) {
  // ASCII bytes pass unchanged, and each byte above 127 becomes one UTF-8 character.
  EXPECT_EQ(OemParaAnsi("A\x87\xC6o"), "Ação");
  EXPECT_EQ(OemParaAnsi("\x80\x90\xA5\xB5"), "ÇÉÑÁ");
  EXPECT_EQ(OemParaAnsi("plain 123"), "plain 123");
  EXPECT_EQ(OemParaAnsi("\xC4\xFF"), "─\u00A0");
}

class ArquivosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id, so test processes running side by side use separate
    // folders.
    dir_ = std::filesystem::temp_directory_path() / ("kalmoro_utils_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(ArquivosTest, SizeAndDateOfAFile) {
  const auto arquivo = (dir_ / "a.txt").string();
  std::ofstream(arquivo) << "12345";
  // Five characters written, five bytes counted.
  EXPECT_EQ(TamanhoArquivo(arquivo), 5);
  const auto data = DataArquivo(arquivo);
  ASSERT_TRUE(data.has_value());
  const auto diferenca = std::chrono::system_clock::now() - *data;
  // The modification date must lie within five minutes of now, in either direction.
  EXPECT_LT(std::chrono::abs(diferenca), std::chrono::minutes(5));
}

TEST_F(ArquivosTest, MissingFileOrFolder) {
  // A missing path or a folder gives -1, and a missing path gives no date.
  EXPECT_EQ(TamanhoArquivo((dir_ / "nada").string()), -1);
  EXPECT_FALSE(DataArquivo((dir_ / "nada").string()).has_value());
  EXPECT_EQ(TamanhoArquivo(dir_.string()), -1);
}

TEST(Versao, ComesFromTheBuild) {
  const Versao v = VersaoPrograma();
  // By the expectations, 3 and 8 give the version text, 7 the product name, 5 and 10 nothing, and
  // any other program nothing.
  EXPECT_EQ(TextoVersao(v), KALMORO_VERSION_TEXT);
  EXPECT_EQ(InfoVersao("kalmoro", 3), KALMORO_VERSION_TEXT);
  EXPECT_EQ(InfoVersao("/opt/kalmoro/kalmoro", 8), KALMORO_VERSION_TEXT);
  EXPECT_EQ(InfoVersao("kalmoro", 7), "Kalmoro");
  EXPECT_EQ(InfoVersao("kalmoro", 5), "");
  EXPECT_EQ(InfoVersao("kalmoro", 10), "");
  EXPECT_EQ(InfoVersao("/bin/sh", 3), "");
}

TEST(Processos, CountsThisTestProgram) {
  std::error_code ec;
  // The running executable's own file name is read from /proc/self/exe.
  const auto proprio = std::filesystem::read_symlink("/proc/self/exe", ec);
  ASSERT_FALSE(ec);
  const std::string nome = proprio.filename().string();
  EXPECT_GE(ContaProcessos(nome), 1);
  std::string maiusculo = nome;
  for (auto& c : maiusculo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Other copies of this program may start or end between two counts (the
  // tests run in parallel): the name in capitals must find at least this one.
  EXPECT_GE(ContaProcessos(maiusculo), 1);
  // A random suffix from NomeUnico makes a name no running process has.
  EXPECT_EQ(ContaProcessos("no-such-program-" + NomeUnico()), 0);
}

}  // namespace
}  // namespace kalmoro::data

#include "data/autoridade.h"
#include "data/pool.h"
#include "support/banco_teste.h"

namespace kalmoro::data {
namespace {

class DescAutoridadeTest : public teste::BancoTeste {};

TEST_P(DescAutoridadeTest, CallsTheDatabaseFunction) {
  // The authority's description has spaces on both sides.
  ObtemConexao()->ExecuteScript(
      "insert into Autoridades (Codigo, Descricao, Tipo) values (7, '  Assis, Machado de  ', 100)");
  // The description comes back trimmed whatever the second argument; an unknown code gives an
  // empty text and writes no log entry.
  EXPECT_EQ(DescAutoridade(7, 0), "Assis, Machado de");
  EXPECT_EQ(DescAutoridade(7, 1), "Assis, Machado de");
  EXPECT_EQ(DescAutoridade(8, 1), "");
  EXPECT_EQ(LogErros(), "");
}

KALMORO_TESTE_MOTORES(DescAutoridadeTest);

}  // namespace
}  // namespace kalmoro::data
