// TDicionario::BuscaAutoridade: authorised headings by the words of their
// description, directly or through a see-reference.
#include <exception>

#include "data/dialect.h"
#include "data/query.h"
#include "data/utils.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"

namespace kalmoro::search {

int TDicionario::BuscaAutoridade(const std::string& descricao, int tipo, std::string& tabela) {
  tabela.clear();
  // Remembers how many temporary tables already existed, so every failure path drops only the ones
  // this call created.
  const size_t marca = tabelasCriadas_.size();
  std::string nome;
  try {
    nome = CriaTabelaTmp("PK_", false);
  } catch (const std::exception&) {
    DescartaCriadasDesde(marca);
    // A table that cannot be created means zero hits, not an error.
    return 0;
  }
  try {
    // -1 searches all five heading types at once; any other value searches that one type.
    const std::string tipos = tipo == -1 ? "100,110,111,130,150" : std::to_string(tipo);
    std::vector<std::string> palavras;
    data::Separa(descricao, " ", palavras);
    std::string condicoes;
    for (const std::string& p : palavras) {
      const std::string w = Aparado(p);
      // Words of two characters or fewer are skipped: "de historia do brasil" keeps only the last
      // two words, ANDed together.
      if (NumeroCaracteres(w) <= 2) continue;
      condicoes += (condicoes.empty() ? "" : " and ") + data::CondContem("Descricao", w);
    }
    if (condicoes.empty()) {
      // Nothing to search: the table would serve nobody.
      DescartaCriadasDesde(marca);
      return 0;
    }
    const std::string& H = data::Hint();
    const std::string& N = data::NoLock();
    const std::string autorizadas = " Autorizado = 1 and Tipo in (" + tipos + ") and " + condicoes;
    // The union takes the matching authorised headings themselves, plus, through Aut_Ver, the
    // headings that matching authorised see-references point to, and drops duplicates.
    data::InsereConsulta(nome, "Codigo",
                         "select" + H + "Codigo from Autoridades " + N + " where Remissiva = 0 and" + autorizadas +
                             " union select" + H + "v.Autoridade from Aut_Ver v " + N + " where v.Remissiva in (select" +
                             H + "Codigo from Autoridades " + N + " where Remissiva = 1 and" + autorizadas + ")");
    const int n = data::CountQuery("Select Count(*) from " + nome);
    // tabela is set only here, so after any failure the caller sees it empty.
    tabela = nome;
    return n;
  } catch (...) {
    DescartaCriadasDesde(marca);
    throw;
  }
}

}  // namespace kalmoro::search
