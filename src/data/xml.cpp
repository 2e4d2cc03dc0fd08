#include "data/xml.h"

#include <stdexcept>

#include "data/cp1252.h"
#include "data/installation.h"
#include "data/utils.h"

namespace kalmoro::data {
namespace {

constexpr const char* kRecuo = "  ";

class EscritorTexto : public pugi::xml_writer {
 public:
  explicit EscritorTexto(std::string& destino) : destino_(destino) {}
  void write(const void* dados, size_t tamanho) override {
    destino_.append(static_cast<const char*>(dados), tamanho);
  }

 private:
  std::string& destino_;
};

// Spells every character that windows-1252 lacks as a decimal reference.
// Bytes that are not valid UTF-8 pass through, as the wire conversion treats
// them as windows-1252 bytes already.
std::string ReferenciasForaCp1252(const std::string& texto) {
  std::string resultado;
  resultado.reserve(texto.size());
  size_t pos = 0;
  while (pos < texto.size()) {
    const size_t inicio = pos;
    const char32_t cp = ProximoCodigoUtf8(texto, pos);
    if (cp == 0xFFFFFFFF || cp < 0x80 || ByteCp1252(cp) >= 0) {
      resultado.append(texto, inicio, pos - inicio);
    } else {
      resultado += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";";
    }
  }
  return resultado;
}

bool ControleProibido(unsigned char c) {
  return c == 1 || c == 2 || (c >= 4 && c <= 7) || (c >= 16 && c <= 28);
}

}  // namespace

std::string TextoXml(const pugi::xml_document& doc) {
  std::string texto = "<?xml version=\"1.0\" encoding=\"windows-1252\"";
  for (pugi::xml_node no : doc.children()) {
    if (no.type() != pugi::node_declaration) continue;
    if (auto standalone = no.attribute("standalone")) {
      texto += " standalone=\"";
      texto += standalone.value();
      texto += "\"";
    }
  }
  texto += "?>\n";
  EscritorTexto escritor(texto);
  for (pugi::xml_node no : doc.children()) {
    if (no.type() == pugi::node_declaration) continue;
    no.print(escritor, kRecuo, pugi::format_indent, pugi::encoding_utf8);
  }
  return ReferenciasForaCp1252(texto);
}

std::string BytesXml(const pugi::xml_document& doc) {
  return Utf8ParaCp1252(TextoXml(doc));
}

std::string LimpaXML(std::string_view texto) {
  std::string limpo;
  limpo.reserve(texto.size());
  for (const char c : texto) {
    if (!ControleProibido(static_cast<unsigned char>(c))) limpo += c;
  }
  if (Inst().EntidadesTipograficas) {
    // Numeric references carry no letters, so exact matching ignores case.
    limpo = SubstituiTudo(limpo, "&#150;", "-");
    limpo = SubstituiTudo(limpo, "&#151;", "-");
    limpo = SubstituiTudo(limpo, "&#147;", "&quot;");
    limpo = SubstituiTudo(limpo, "&#148;", "&quot;");
  }
  return limpo;
}

std::string NormalizaXML(std::string_view texto) {
  const std::string limpo = LimpaXML(texto);
  // The text is UTF-8 whatever its declaration says; the declaration is
  // rewritten by TextoXml, so a document that already names an encoding
  // never ends up with two.
  pugi::xml_document doc;
  const auto resultado = doc.load_buffer(limpo.data(), limpo.size(),
                                         pugi::parse_default | pugi::parse_declaration |
                                             pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype,
                                         pugi::encoding_utf8);
  if (!resultado) {
    throw std::runtime_error(std::string("XML inválido: ") + resultado.description() + " (posição " +
                             std::to_string(resultado.offset) + ")");
  }
  return TextoXml(doc);
}

}  // namespace kalmoro::data
