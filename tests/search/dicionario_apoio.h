#pragma once
// Helpers of the dictionary tests: MARC XML texts built from a few fields,
// the dictionary rows of a record as "WORD/kind" entries, a TDicionario that
// records the routine calls it makes, and a scope for installation options.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "data/installation.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "data/xml.h"
#include "search/dicionario.h"

namespace kalmoro::teste {

struct CampoMarc {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> subcampos;  // code, value
};

// The stored MARC XML text of the given data fields.
inline std::string MarcXml(const std::vector<CampoMarc>& campos) {
  pugi::xml_document doc;
  pugi::xml_node m = doc.append_child("M");
  m.append_child("L").text().set("00000nam  2200000 a 4500");
  for (const CampoMarc& c : campos) {
    pugi::xml_node df = m.append_child("DF");
    df.append_attribute("T") = c.tag.c_str();
    df.append_attribute("I1") = "";
    df.append_attribute("I2") = "";
    for (const auto& [codigo, valor] : c.subcampos) {
      pugi::xml_node s = df.append_child(("S" + c.tag + codigo).c_str());
      s.append_attribute("S") = codigo.c_str();
      s.append_attribute("CE") = "";
      s.text().set(valor.c_str());
    }
  }
  return data::TextoXml(doc);
}

// The dictionary rows of a work (artigo 0: the work's own rows) as sorted
// "WORD/kind" entries; a duplicate row shows up twice.
inline std::vector<std::string> LinhasDic(int obra, int artigo = 0) {
  data::TQueryAux q;
  q.OpenQuery("select d.Palavra, o.Titulo, o.Assunto, o.Autor, o.Editora, o.Serie, o.ISBN, o.Idioma, o.Resumo "
              "from Dic_Obra o join dicionario d on d.Codigo = o.Dicionario where o.Obra = " +
              std::to_string(obra) +
              (artigo ? " and o.Artigo = " + std::to_string(artigo) : std::string(" and o.Artigo is null")));
  std::vector<std::string> out;
  for (; !q.Eof(); q.Next()) {
    int tipo = 1;
    for (int f = 1; f <= 8; ++f) {
      if (q.AsInteger(f) == 1) tipo = f + 1;
    }
    out.push_back(q.AsString(0) + "/" + std::to_string(tipo));
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline std::vector<std::string> Ordenadas(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

struct ChamadaRotina {
  std::string nome;
  int obra = 0;
  std::vector<std::string> listas;  // nine comma texts
  int artigo = 0;
};

// Records every routine call and then makes it.
class DicionarioEspiao : public search::TDicionario {
 public:
  using TDicionario::TDicionario;
  std::vector<ChamadaRotina> chamadas;

 protected:
  void ChamaRotina(const std::string& nome, int obra, const search::ListasPalavras& listas, int artigo) override {
    ChamadaRotina c{nome, obra, {}, artigo};
    for (const auto& l : listas) c.listas.push_back(l.TextoVirgulas());
    chamadas.push_back(std::move(c));
    TDicionario::ChamaRotina(nome, obra, listas, artigo);
  }
};

// Installation options for one test; the defaults come back at the end.
class OpcoesDoTeste {
 public:
  explicit OpcoesDoTeste(const data::OpcoesInstalacao& o) : antes_(data::Inst()) { data::DefineOpcoesInstalacao(o); }
  ~OpcoesDoTeste() { data::DefineOpcoesInstalacao(antes_); }

 private:
  data::OpcoesInstalacao antes_;
};

}  // namespace kalmoro::teste
