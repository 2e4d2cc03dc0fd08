/*
 * Appends one record's XML to texto_: the constructor writes the declaration, root and leader,
 * each Controle or Campo call adds one field in call order, and Texto closes the root on a copy.
 */
#include "registro_marc.h"

namespace kalmoro::gerador {
namespace {

// Escapes the characters that would end element text or a double-quoted attribute.
void Escapa(std::string& out, const std::string& texto) {
  for (char c : texto) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

}  // namespace

RegistroMarc::RegistroMarc(const std::string& lider) {
  texto_ = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<M>\n  <L>";
  Escapa(texto_, lider);
  texto_ += "</L>\n";
}

void RegistroMarc::Controle(const std::string& tag, const std::string& valor) {
  texto_ += "  <CF T=\"" + tag + "\">";
  Escapa(texto_, valor);
  texto_ += "</CF>\n";
}

void RegistroMarc::Campo(const std::string& tag, const std::vector<Subcampo>& subcampos, const std::string& i1,
                         const std::string& i2) {
  // Tag, indicators, codes and ce are not escaped, so they must hold no quote or markup character.
  texto_ += "  <DF T=\"" + tag + "\" I1=\"" + i1 + "\" I2=\"" + i2 + "\">\n";
  for (const Subcampo& s : subcampos) {
    texto_ += "    <S" + tag + s.codigo + " S=\"" + s.codigo + "\" CE=\"" + s.ce + "\">";
    Escapa(texto_, s.valor);
    texto_ += "</S" + tag + s.codigo + ">\n";
  }
  texto_ += "  </DF>\n";
}

}  // namespace kalmoro::gerador
