#pragma once
// A generated MARC record written as the stored MARC XML text: root M,
// leader L, control fields CF, data fields DF with subfields S<tag><code>
// (attributes S and CE). Plain string building, as fast as a bulk load
// needs; one object per record.
#include <string>
#include <utility>
#include <vector>

namespace kalmoro::gerador {

struct Subcampo {
  Subcampo(std::string c, std::string v, std::string e = {})
      : codigo(std::move(c)), valor(std::move(v)), ce(std::move(e)) {}
  std::string codigo;
  std::string valor;
  std::string ce;  // catalogue code of the linked row; empty when none
};

class RegistroMarc {
 public:
  explicit RegistroMarc(const std::string& lider);
  void Controle(const std::string& tag, const std::string& valor);
  void Campo(const std::string& tag, const std::vector<Subcampo>& subcampos, const std::string& i1 = "",
             const std::string& i2 = "");
  std::string Texto() const { return texto_ + "</M>\n"; }

 private:
  std::string texto_;
};

}  // namespace kalmoro::gerador
