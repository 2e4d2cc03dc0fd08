/*
 * Tests the XML writer and cleaners. TextoXml and BytesXml serialize a pugixml document with a
 * windows-1252 declaration and two-space indentation. TextoXml keeps characters that windows-1252
 * has and turns the rest into numeric references, while BytesXml gives the same document as
 * windows-1252 bytes. LimpaXML strips control characters and, when the installation option is set,
 * rewrites typographic entities. NormalizaXML parses text and writes it back through the same
 * writer. The LimpaXML fixture resets installation options after each test because the typographic
 * option is shared state.
 */
#include "data/xml.h"

#include <gtest/gtest.h>

#include "data/installation.h"

namespace kalmoro::data {
namespace {

// Attribute and text values are escaped on output, and the root element ends with a newline.
TEST(EscritorXml, DeclaresWindows1252AndIndents) {
  pugi::xml_document doc;
  auto raiz = doc.append_child("Ficha");
  raiz.append_attribute("Desc") = "Título";
  raiz.append_child("Reg").append_child(pugi::node_pcdata).set_value("a < b & c");
  EXPECT_EQ(TextoXml(doc),
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
            "<Ficha Desc=\"Título\">\n"
            "  <Reg>a &lt; b &amp; c</Reg>\n"
            "</Ficha>\n");
}

// The euro sign and the accented letters stay literal, while the CJK character and the one beyond
// the Basic Multilingual Plane become decimal references to their code points, 28450 and 119070.
TEST(EscritorXml, CharactersOutsideWindows1252BecomeReferences) {
  pugi::xml_document doc;
  auto raiz = doc.append_child("R");
  raiz.append_attribute("V") = "€ 漢";
  raiz.append_child(pugi::node_pcdata).set_value("ação — 𝄞");
  const std::string texto = TextoXml(doc);
  EXPECT_NE(texto.find("V=\"€ &#28450;\""), std::string::npos) << texto;
  EXPECT_NE(texto.find(">ação — &#119070;<"), std::string::npos) << texto;
  // The bytes form is windows-1252 and loses nothing.
  const std::string bytes = BytesXml(doc);
  EXPECT_NE(bytes.find("V=\"\x80 &#28450;\""), std::string::npos);
  EXPECT_NE(bytes.find("a\xE7\xE3o \x97 &#119070;"), std::string::npos);
}

// An existing declaration is replaced, so encoding becomes windows-1252 while standalone is
// carried over; an empty element prints as <a />.
TEST(EscritorXml, ReplacesAnyDeclarationKeepingStandalone) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  doc.append_child("a");
  EXPECT_EQ(TextoXml(doc), "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\n<a />\n");
}

// Resets installation options to defaults after each test so an option set by one test cannot leak
// into the next.
class LimpaXmlTest : public ::testing::Test {
 protected:
  void TearDown() override { DefineOpcoesInstalacao({}); }
};

TEST_F(LimpaXmlTest, RemovesTheControlCharactersThatBreakParsers) {
  std::string entrada;
  // The input holds every control character from 1 to 31. The expected output keeps 3, 8 to 15 and
  // 29 to 31, so 1, 2, 4 to 7 and 16 to 28 are the ones removed.
  for (int c = 1; c < 32; ++c) entrada += static_cast<char>(c);
  std::string esperado = "\x03";
  for (int c = 8; c <= 15; ++c) esperado += static_cast<char>(c);
  esperado += "\x1D\x1E\x1F";
  EXPECT_EQ(LimpaXML(entrada), esperado);
  // Numeric entities pass through unchanged while the typographic option is off.
  EXPECT_EQ(LimpaXML("a&#150;b"), "a&#150;b");
}

TEST_F(LimpaXmlTest, TypographicEntitiesOnlyWithTheOption) {
  OpcoesInstalacao opcoes;
  opcoes.EntidadesTipograficas = true;
  DefineOpcoesInstalacao(opcoes);
  // With EntidadesTipograficas on, &#150; and &#151; both become '-' and &#147; and &#148; both
  // become &quot;.
  EXPECT_EQ(LimpaXML("a&#150;b&#151;c &#147;x&#148;"), "a-b-c &quot;x&quot;");
}

TEST(NormalizaXml, RewritesTheDeclarationOnce) {
  struct Caso {
    const char* nome;
    std::string entrada;
  };
  const Caso casos[] = {
      {"standalone sem encoding", "<?xml version=\"1.0\" standalone=\"yes\"?><R><C>Ação</C></R>"},
      {"encoding já declarado",
       "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?><R><C>Ação</C></R>"},
      {"outro encoding",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<R>\n   <C>Ação</C>\n</R>"},
  };
  // All three inputs must give identical output: the declaration is rewritten once with standalone
  // kept, and the body is reindented with two spaces.
  for (const auto& c : casos) {
    const std::string texto = NormalizaXML(c.entrada);
    EXPECT_EQ(texto,
              "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\n"
              "<R>\n  <C>Ação</C>\n</R>\n")
        << c.nome;
  }
}

TEST(NormalizaXml, AddsTheDeclarationAndDropsControlCharacters) {
  // Input without a declaration gets one without standalone, and the control bytes 0x01 and 0x10
  // are dropped from the text.
  EXPECT_EQ(NormalizaXML("<a x=\"1\">b\x01\x10"
                         "c</a>"),
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a x=\"1\">bc</a>\n");
}

// Mismatched tags and empty input both make NormalizaXML throw std::runtime_error.
TEST(NormalizaXml, MalformedTextIsAnError) {
  EXPECT_THROW(NormalizaXML("<a><b></a>"), std::runtime_error);
  EXPECT_THROW(NormalizaXML(""), std::runtime_error);
}

}  // namespace
}  // namespace kalmoro::data
