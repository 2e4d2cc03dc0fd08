// RetornaAndarMelvora: the floor where a work is shelved, for the one
// installation whose building is laid out this way (Inst_LinhaAndar).
#include <set>

#include "data/query.h"
#include "data/query_aux.h"
#include "search/busca_texto.h"
#include "search/fichas.h"

namespace kalmoro::search {

std::string RetornaAndarMelvora(int obra) {
  const std::string cod = std::to_string(obra);
  data::TQueryAux q;
  q.OpenQuery("select Tipo, Midia, Classificacao from Obras where Codigo = " + cod);
  if (q.Eof()) return "";
  // The hospital library (2) keeps its own collection on the third floor.
  if (data::CountQuery("select count(*) from Exemplar where Obra = " + cod + " and Biblioteca <> 2") == 0) {
    return "3º - Hospital";
  }
  const int tipo = q.AsInteger("Tipo");
  const int midia = q.AsInteger("Midia");
  const std::string classif = Aparado(q.AsString("Classificacao"));
  if (tipo == 0 || midia == 37) return "S1";
  if (midia == 40) return "4º";
  if (midia == 39) return "2º";
  if (classif.empty()) return "";
  static const std::set<std::string> kTerreo = {"TM", "TD", "TE", "TI"};
  if (midia == 10 || midia == 31 || midia == 41 || kTerreo.count(classif)) return "Térreo";
  const std::string dois = classif.substr(0, 2);
  const std::string tres = classif.substr(0, 3);
  if ((dois >= "50" && dois <= "59") || (tres >= "500" && tres <= "999")) return "2º";
  static const std::set<std::string> kSegundo = {"DV", "DQ", "CD", "FV"};
  if (kSegundo.count(classif)) return "2º";
  static const std::set<int> kMidiasSegundo = {15, 16, 17, 25, 26, 43, 44};
  return kMidiasSegundo.count(midia) ? "2º" : "4º";
}

}  // namespace kalmoro::search
