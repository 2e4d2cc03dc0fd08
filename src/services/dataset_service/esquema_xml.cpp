/*
 * Builds the schema XML with pugixml, one child element per value, with datasets and commands in
 * schema order. The finished document is handed to data::TextoXml for its text.
 */
#include "services/dataset_service/esquema_xml.h"

#include <pugixml.hpp>

#include "data/xml.h"

namespace kalmoro::services::dataset_service {
namespace {

void Filho(pugi::xml_node pai, const char* nome, const std::string& texto) {
  pai.append_child(nome).text().set(texto.c_str());
}

// Booleans go out as the literal words True and False.
const char* Logico(bool v) { return v ? "True" : "False"; }

// Params is appended even when there are no parameters, so every Dataset and Command element
// carries one, possibly empty.
void Parametros(pugi::xml_node pai, const std::vector<ParametroEsquema>& parametros) {
  pugi::xml_node ps = pai.append_child("Params");
  for (const auto& p : parametros) {
    pugi::xml_node n = ps.append_child("Param");
    Filho(n, "Name", p.nome);
    Filho(n, "DataType", std::string(dataset::NomeTipo(p.tipo)));
  }
}

}  // namespace

std::string EsquemaXml(const EsquemaServico& esquema) {
  pugi::xml_document doc;
  pugi::xml_node raiz = doc.append_child("TDASchema");
  Filho(raiz, "Name", esquema.nome);
  pugi::xml_node datasets = raiz.append_child("Datasets");
  for (const auto& d : esquema.datasets) {
    pugi::xml_node n = datasets.append_child("Dataset");
    Filho(n, "Name", d.nome);
    pugi::xml_node campos = n.append_child("Fields");
    for (const auto& c : d.campos) {
      pugi::xml_node f = campos.append_child("Field");
      Filho(f, "Name", c.nome);
      Filho(f, "DataType", std::string(dataset::NomeTipo(c.tipo)));
      Filho(f, "Size", std::to_string(c.tamanho));
      Filho(f, "InPrimaryKey", Logico(c.chave));
      Filho(f, "Calculated", Logico(c.calculado));
      // LogChanges is the inverse of Calculated: stored fields are logged and calculated ones are
      // not.
      Filho(f, "LogChanges", Logico(!c.calculado));
    }
    Parametros(n, d.parametros);
  }
  pugi::xml_node comandos = raiz.append_child("Commands");
  for (const auto& c : esquema.comandos) {
    pugi::xml_node n = comandos.append_child("Command");
    Filho(n, "Name", c.nome);
    Parametros(n, c.parametros);
  }
  return data::TextoXml(doc);
}

}  // namespace kalmoro::services::dataset_service
