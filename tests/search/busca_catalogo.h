#pragma once
// A small catalogue for the search tests, indexed through the dictionary as
// the server indexes it (TDicionario::IndexaObraXML and IndexaArtigo), with
// items, articles, laws and authorities whose expected search results are
// written by hand in the tests. Also: a request builder and readers of the
// result tables.
//
// Works (code: title; notes)
//   1 História do Brasil      author Silva, José; subject Brasil História; ISBN 8522401234; 2001; item bib 1 2008-02-01
//   2 Biblioteca escolar      author Souza, Maria; subject Bibliotecas escolares; 2003; item bib 2 2008-02-29
//   3 O bibliotecário e a sociedade  author Silva, Ana; subject Biblioteconomia; 2005; English; item bib 1 2008-03-01
//   4 Geografia do Brasil     confidential; subject Geografia; 2001; item bib 1 2008-02-15
//   5 Brasil colonial         external; subject História
//   6 Brasil moderno          type 10
//   7 Revista de história     periodical (type 0); articles 101 "Historia da biblioteca nacional", 102 "Paraná e seus rios"
//   8 Lei de proteção ambiental   law (type 2), norm 1, number 8666, signed 2008-02-10, issued by Congresso Nacional
//   9 Decreto de proteção urbana  law (type 2), norm 2, number 123, signed 2009-05-01
//  10 Paraná: história regional   author Souza, Maria; subject Paraná; 2004; item bib 1 2008-01-31
// Stop words: PARA, SOBRE, DOS.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "data/installation.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "data/texto.h"
#include "data/xml.h"
#include "search/dicionario.h"
#include "support/banco_teste.h"

namespace kalmoro::teste {

using Codigos = std::set<int>;

struct Campo {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> subcampos;
};

inline std::string Marc(const std::vector<Campo>& campos) {
  pugi::xml_document doc;
  pugi::xml_node m = doc.append_child("M");
  m.append_child("L").text().set("00000nam  2200000 a 4500");
  for (const Campo& c : campos) {
    pugi::xml_node df = m.append_child("DF");
    df.append_attribute("T") = c.tag.c_str();
    for (const auto& [codigo, valor] : c.subcampos) {
      pugi::xml_node s = df.append_child("SF");
      s.append_attribute("S") = codigo.c_str();
      s.text().set(valor.c_str());
    }
  }
  return data::TextoXml(doc);
}

class CatalogoBusca : public BancoTeste {
 protected:
  void SetUp() override {
    BancoTeste::SetUp();
    if (IsSkipped()) return;
    for (const char* w : {"PARA", "SOBRE", "DOS"}) Sql(std::string("insert into stop_words (Descricao) values ('") + w + "')");
    Sql("insert into Idiomas (Codigo, Descricao) values (1, 'Português')");
    Sql("insert into Idiomas (Codigo, Descricao) values (2, 'Inglês')");
    search::TDicionario dic(true);
    auto obra = [&](int codigo, const std::string& colunas, const std::string& valores, const std::vector<Campo>& marc) {
      Sql("insert into Obras (Codigo, Tipo, Midia, Sigiloso, Externo" + colunas + ") values (" +
          std::to_string(codigo) + ", " + valores + ")");
      const std::string xml = Marc(marc);
      data::ExecQuery("insert into marc_obra (Obra, Marc) values (" + std::to_string(codigo) + ", :pValue)", xml);
      ASSERT_TRUE(dic.IndexaObraXML(codigo, xml));
    };
    obra(1, ", Titulo, ISBN, Ano_Inicio, Idioma, Classificacao", "1, 1, 0, 0, 'História do Brasil', '8522401234', '2001', 1, '981.02'",
         {{"245", {{"a", "História do Brasil"}}}, {"100", {{"a", "Silva, José"}}},
          {"650", {{"a", "Brasil"}, {"x", "História"}}}, {"260", {{"b", "Atlas"}}}});
    obra(2, ", Titulo, ISBN, Ano_Inicio, Idioma, Data_Cadastro", "1, 1, 0, 0, 'Biblioteca escolar', '8502000001', '2003', 1, '2008-05-05'",
         {{"245", {{"a", "Biblioteca escolar"}}}, {"100", {{"a", "Souza, Maria"}}},
          {"650", {{"a", "Bibliotecas escolares"}}}, {"260", {{"b", "Saraiva"}}}});
    obra(3, ", Titulo, Ano_Inicio, Idioma, Data_Cadastro", "1, 2, 0, 0, 'O bibliotecário e a sociedade', '2005', 2, '2009-01-10'",
         {{"245", {{"a", "O bibliotecário e a sociedade"}}}, {"100", {{"a", "Silva, Ana"}}},
          {"650", {{"a", "Biblioteconomia"}}}, {"260", {{"b", "Atlas"}}}});
    obra(4, ", Titulo, Ano_Inicio, Classificacao", "1, 1, 1, 0, 'Geografia do Brasil', '2001', '981.1'",
         {{"245", {{"a", "Geografia do Brasil"}}}, {"100", {{"a", "Costa, Pedro"}}}, {"650", {{"a", "Geografia"}}}});
    obra(5, ", Titulo", "1, 1, 0, 1, 'Brasil colonial'", {{"245", {{"a", "Brasil colonial"}}}, {"650", {{"a", "História"}}}});
    obra(6, ", Titulo", "10, 1, 0, 0, 'Brasil moderno'", {{"245", {{"a", "Brasil moderno"}}}});
    obra(7, ", Titulo", "0, 3, 0, 0, 'Revista de história'", {{"245", {{"a", "Revista de história"}}}});
    Sql("insert into Autoridades (Codigo, Descricao, Tipo, Remissiva, Autorizado) values (501, 'Congresso Nacional', 110, 0, 1)");
    obra(8, ", Titulo, Norma, ISBN, Data_Assinatura, Abstract, Notas, Ent_Princ",
         "2, 1, 0, 0, 'Lei de proteção ambiental', 1, '8666', '2008-02-10', 'Dispõe sobre florestas', "
         "'Texto integral da lei florestal', 501",
         {{"245", {{"a", "Lei de proteção ambiental"}}}, {"110", {{"a", "Congresso Nacional"}}}});
    obra(9, ", Titulo, Norma, ISBN, Data_Assinatura, Abstract", "2, 1, 0, 0, 'Decreto de proteção urbana', 2, '123', '2009-05-01', 'Cidades'",
         {{"245", {{"a", "Decreto de proteção urbana"}}}});
    obra(10, ", Titulo, Ano_Inicio", "1, 1, 0, 0, 'Paraná: história regional', '2004'",
         {{"245", {{"a", "Paraná: história regional"}}}, {"100", {{"a", "Souza, Maria"}}}, {"650", {{"a", "Paraná"}}}});

    Sql("insert into Numeros (Codigo, Obra, Ano) values (70, 7, '2008')");
    Sql("insert into artigos (Codigo, Numero, Titulo, Resumo) values (101, 70, 'Historia da biblioteca nacional', "
        "'Estudo dos acervos')");
    Sql("insert into artigos (Codigo, Numero, Titulo) values (102, 70, 'Paraná e seus rios')");
    ASSERT_TRUE(dic.IndexaArtigo(101));
    ASSERT_TRUE(dic.IndexaArtigo(102));

    Exemplar(1, 1, "2008-02-01");
    Exemplar(2, 2, "2008-02-29");
    Exemplar(3, 1, "2008-03-01");
    Exemplar(4, 1, "2008-02-15");
    Exemplar(10, 1, "2008-01-31");
  }

  static void Sql(const std::string& sql) { data::ExecQuery(sql); }
  static void Exemplar(int obra, int biblioteca, const std::string& tombo) {
    Sql("insert into Exemplar (Codigo, Obra, Biblioteca, Localizacao, Tombo) values ('EX" + std::to_string(obra) +
        "', " + std::to_string(obra) + ", " + std::to_string(biblioteca) + ", " + std::to_string(10 + biblioteca) +
        ", '" + tombo + "')");
  }

  // The distinct codes of a result table.
  static Codigos Tabela(const std::string& nome) {
    Codigos c;
    if (nome.empty()) return c;
    data::TQueryAux q;
    q.OpenQuery("select Codigo from " + nome);
    for (; !q.Eof(); q.Next()) c.insert(q.AsInteger(0));
    return c;
  }

  // Result tables that exist now.
  int TabelasTmp() const {
    return data::CountQuery(postgres() ? "select count(*) from information_schema.tables where table_schema = "
                                         "current_schema() and table_name like 'tmpdic%'"
                                       : "select count(*) from sqlite_master where type = 'table' and name like 'TmpDic%'");
  }

  static int ObrasNoCatalogo() { return data::CountQuery("select count(*) from Obras"); }
};

// Installation options for one test; the previous ones come back at the end.
class OpcoesDoTesteBusca {
 public:
  template <class F>
  explicit OpcoesDoTesteBusca(F ajuste) : antes_(data::Inst()) {
    data::OpcoesInstalacao o = antes_;
    ajuste(o);
    data::DefineOpcoesInstalacao(o);
  }
  ~OpcoesDoTesteBusca() { data::DefineOpcoesInstalacao(antes_); }

 private:
  data::OpcoesInstalacao antes_;
};

// A request of one to five positions: {field code, words, phrases}.
struct Posicao {
  int campo;
  std::string palavras;
  std::string frases;
};

inline search::PedidoBusca Pedido(const std::vector<Posicao>& posicoes, std::vector<int> operadores = {},
                                  int tipoBusca = 2, int modo = search::kSoObras) {
  search::PedidoBusca p;
  p.tipoBusca = tipoBusca;
  p.somenteArtigo = modo;
  p.numCampos = static_cast<int>(posicoes.size());
  for (size_t i = 0; i < posicoes.size(); ++i) {
    p.campos[i] = posicoes[i].campo;
    p.palavras[i] = posicoes[i].palavras;
    p.frases[i] = posicoes[i].frases;
  }
  for (size_t i = 0; i < operadores.size(); ++i) p.operadores[i] = operadores[i];
  return p;
}

}  // namespace kalmoro::teste
