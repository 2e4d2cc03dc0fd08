/*
 * Checks Registro, which reads and writes .reg files. Interpreta parses bytes already in memory
 * and LeArquivo loads a file; both yield keys and values that are looked up with Valor and
 * ExisteChave. The tests cover the three encodings it detects, value escapes and continuation
 * lines, deletions, and error messages that name the file and line. They also cover the single
 * write path, where AcrescentaChave adds a key and Grava rewrites the file. Failures surface as
 * ErroConfiguracao.
 */
#include "host/registro.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/erro_configuracao.h"
#include "pasta_temporaria.h"

namespace kalmoro::host {
namespace {

// Key path shared by the first test; the doubled backslashes are only C++ escaping.
constexpr char kTC[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC";

// With a REGEDIT4 header, bytes above 0x7F are read as Windows-1252 and converted to UTF-8, so
// \xE3 becomes ã. The file also has a comment line, doubled backslashes, escaped quotes, a dword
// that is returned in decimal (0x1f9a is 8090) and a hex value split by a trailing backslash.
TEST(Registro, ReadsRegedit4InWindows1252) {
  const std::string arquivo =
      "REGEDIT4\r\n\r\n"
      "; comentário\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norda\\Biblioteca\\TC]\r\n"
      "\"NomeInstituicao\"=\"Biblioteca S\xE3o Jo\xE3o\"\r\n"
      "\"SQLITE\"=\"C:\\\\dados\\\\bib.db\"\r\n"
      "\"Citacao\"=\"diz \\\"oi\\\"\"\r\n"
      "\"Porta\"=dword:00001f9a\r\n"
      "\"Bin\"=hex:01,02,\\\r\n"
      "  03,04\r\n"
      "\"Depois\"=\"ok\"\r\n";
  const Registro r = Registro::Interpreta(arquivo, "kalmoro.reg");
  EXPECT_EQ(r.codificacao(), Registro::Codificacao::Ansi);
  EXPECT_EQ(r.Valor(kTC, "NomeInstituicao")->texto, "Biblioteca São João");
  // Value names match regardless of case: "sqlite" finds "SQLITE".
  EXPECT_EQ(r.Valor(kTC, "sqlite")->texto, "C:\\dados\\bib.db");
  EXPECT_EQ(r.Valor(kTC, "Citacao")->texto, "diz \"oi\"");
  EXPECT_EQ(r.Valor(kTC, "Porta")->texto, "8090");
  // A hex value is kept but flagged as not text.
  EXPECT_FALSE(r.Valor(kTC, "Bin")->ehTexto);
  EXPECT_EQ(r.Valor(kTC, "Depois")->texto, "ok");
  EXPECT_EQ(r.Valor(kTC, "Depois")->linha, 11);
  // Keys are case-insensitive, as in the registry.
  EXPECT_TRUE(r.ExisteChave("hkey_local_machine\\software\\norda\\BIBLIOTECA\\tc"));
  // An absent value gives nullptr rather than throwing.
  EXPECT_EQ(r.Valor(kTC, "Ausente"), nullptr);
}

// The same version-5 text is read twice, once as UTF-16 with a byte-order mark and once as raw
// bytes. Both give the same UTF-8 value, and each reports the encoding it came from.
TEST(Registro, ReadsVersion5InUtf16AndUtf8) {
  const std::string texto =
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\Norda\\Biblioteca\\TC]\r\n"
      "\"NomeInstituicao\"=\"Faculdade Çaçapava\"\r\n";
  const Registro utf16 = Registro::Interpreta(teste::Utf16ComBom(texto), "kalmoro.reg");
  EXPECT_EQ(utf16.codificacao(), Registro::Codificacao::Utf16);
  EXPECT_EQ(utf16.Valor("HKEY_CURRENT_USER\\SOFTWARE\\Norda\\Biblioteca\\TC", "NomeInstituicao")->texto,
            "Faculdade Çaçapava");
  const Registro utf8 = Registro::Interpreta(texto, "kalmoro.reg");
  EXPECT_EQ(utf8.codificacao(), Registro::Codificacao::Utf8);
  EXPECT_EQ(utf8.Valor("HKEY_CURRENT_USER\\SOFTWARE\\Norda\\Biblioteca\\TC", "NomeInstituicao")->texto,
            "Faculdade Çaçapava");
}

// "y"=- deletes a value set earlier in the same key, and [-key] deletes a key created earlier; the
// untouched value x stays.
TEST(Registro, DeletionsRemoveKeysAndValues) {
  const Registro r = Registro::Interpreta(
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"1\"\n\"y\"=\"2\"\n\"y\"=-\n[HKEY_LOCAL_MACHINE\\A\\B]\n"
      "[-HKEY_LOCAL_MACHINE\\A\\B]\n",
      "r.reg");
  EXPECT_NE(r.Valor("HKEY_LOCAL_MACHINE\\A", "x"), nullptr);
  EXPECT_EQ(r.Valor("HKEY_LOCAL_MACHINE\\A", "y"), nullptr);
  EXPECT_FALSE(r.ExisteChave("HKEY_LOCAL_MACHINE\\A\\B"));
}

// Each message starts with the file name, followed by the line where parsing stopped when there is
// one. The check is a prefix match, so any text after the expected part is allowed.
TEST(Registro, MalformedFilesNameTheLine) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    std::string esperado;
  };
  // The last case is a UTF-16 byte-order mark followed by a single byte, which gives an odd
  // length.
  const std::vector<Caso> casos = {
      {"empty", "", "kalmoro.reg: arquivo vazio"},
      {"no header", "[HKEY_LOCAL_MACHINE\\A]\n", "kalmoro.reg, linha 1: cabeçalho"},
      {"unclosed key", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", "kalmoro.reg, linha 2: falta \"]\""},
      {"not a hive", "REGEDIT4\n[SOFTWARE\\A]\n", "kalmoro.reg, linha 2: nome de chave inválido"},
      {"value outside key", "REGEDIT4\n\"a\"=\"b\"\n", "kalmoro.reg, linha 2: valor fora de uma chave"},
      {"unclosed value", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\n\"a\"=\"b\n",
       "kalmoro.reg, linha 4: aspas não fechadas"},
      {"missing equals", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\" \"b\"\n",
       "kalmoro.reg, linha 3: falta \"=\""},
      {"bad dword", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=dword:xyz\n",
       "kalmoro.reg, linha 3: número dword"},
      {"garbage", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\nPorta=8090\n",
       "kalmoro.reg, linha 3: linha não reconhecida"},
      {"odd utf16", std::string("\xFF\xFE\x52", 3), "kalmoro.reg: texto UTF-16 inválido"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    try {
      Registro::Interpreta(caso.conteudo, "kalmoro.reg");
      // Reached only if Interpreta returned normally, so a missing exception counts as a failure.
      ADD_FAILURE() << "no error";
    } catch (const ErroConfiguracao& e) {
      EXPECT_EQ(std::string(e.what()).rfind(caso.esperado, 0), 0u) << e.what();
    }
  }
}

TEST(Registro, MissingFileIsAClearError) {
  teste::PastaTemporaria pasta;
  try {
    // pasta.dir() ends with a separator, so plain concatenation names a file inside the empty
    // temporary folder.
    Registro::LeArquivo(pasta.dir() + "kalmoro.reg");
    ADD_FAILURE() << "no error";
  } catch (const ErroConfiguracao& e) {
    EXPECT_NE(std::string(e.what()).find("arquivo não encontrado"), std::string::npos);
  }
}

// The one write: the file keeps its encoding, its line ends, its other
// contents and its permissions, and the new key reads back.
TEST(Registro, AppendedKeyIsWrittenBackInTheSameForm) {
  struct Caso {
    const char* nome;
    std::string bytes;
    Registro::Codificacao codificacao;
  };
  const std::string v5 =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=\"é\"\r\n";
  const std::vector<Caso> casos = {
      {"ansi", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=\"\xE9\"\r\n", Registro::Codificacao::Ansi},
      {"utf16", teste::Utf16ComBom(v5), Registro::Codificacao::Utf16},
      {"utf8 lf", "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n\"x\"=\"é\"\n",
       Registro::Codificacao::Utf8},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    teste::PastaTemporaria pasta;
    pasta.Escreve("kalmoro.reg", caso.bytes);
    const std::string caminho = pasta.dir() + "kalmoro.reg";
    // Mode 0640 is set before the write so the test can check that Grava keeps it.
    ASSERT_EQ(::chmod(caminho.c_str(), 0640), 0);

    Registro r = Registro::LeArquivo(caminho);
    // The SQLITE value contains a backslash and quotes, which must be escaped on write for the
    // reread to give back the same text.
    r.AcrescentaChave("HKEY_LOCAL_MACHINE\\A\\TC", {{"Porta", "8090"}, {"SQLITE", "C:\\x \"y\""}});
    r.Grava(caminho);

    const std::string gravado = pasta.Le("kalmoro.reg");
    // The bytes as first written must be an exact prefix of what Grava produced, which means the
    // new key was only appended.
    EXPECT_EQ(gravado.compare(0, caso.bytes.size(), caso.bytes), 0) << "original contents kept in front";
    const Registro relido = Registro::LeArquivo(caminho);
    // The reread must detect the same encoding, and the é stored in that encoding must still
    // decode to the same text.
    EXPECT_EQ(relido.codificacao(), caso.codificacao);
    EXPECT_EQ(relido.Valor("HKEY_LOCAL_MACHINE\\A", "x")->texto, "é");
    EXPECT_EQ(relido.Valor("HKEY_LOCAL_MACHINE\\A\\TC", "Porta")->texto, "8090");
    EXPECT_EQ(relido.Valor("HKEY_LOCAL_MACHINE\\A\\TC", "SQLITE")->texto, "C:\\x \"y\"");
    struct stat info {};
    ASSERT_EQ(::stat(caminho.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No temporary file is left behind.
    int arquivos = 0;
    // Counts every entry in the folder; only kalmoro.reg may remain.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(pasta.dir())) ++arquivos;
    EXPECT_EQ(arquivos, 1);
  }
}

}  // namespace
}  // namespace kalmoro::host
