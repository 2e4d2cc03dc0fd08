#pragma once
// The fixture catalogue of the web search tests: a handful of works of every
// record type, two articles, their authorities, subjects, items and media,
// indexed through the dictionary; a bulk of works under one word for the
// 1000-row cap; request builders and a count of result tables left behind.
#include <string>

#include "data/database.h"
#include "data/query.h"
#include "data/texto.h"
#include "search/dicionario.h"
#include "search/dicionario_apoio.h"
#include "services/servlib/tipos.h"

namespace kalmoro::teste {

namespace sl = services::servlib;

inline void Sql(const std::string& s) { data::ExecQuery(s); }

inline void Autoridade(int codigo, const std::string& descricao, int tipo) {
  Sql("insert into Autoridades (Codigo, Descricao, Tipo, Remissiva, Autorizado) values (" + std::to_string(codigo) +
      ", " + data::Aspas(descricao) + ", " + std::to_string(tipo) + ", 0, 1)");
}

// A work row (the columns the pages read) and its MARC text, indexed.
struct Obra {
  int codigo = 0;
  int tipo = 1;
  std::string titulo, subtitulo, edicao, anoInicio, anoTermino, classificacao, pha, comp, outras;
  int entPrinc = 0, midia = 0, meioFisico = 0, periodicidade = 0, codNum = 0;
  std::string dataCadastro;  // ISO, or empty
  std::string autor, assunto, resumo, dataAssinatura;
};

inline std::string TextoOuNulo(const std::string& s) { return s.empty() ? "null" : data::Aspas(s); }
inline std::string IntOuNulo(int v) { return v ? std::to_string(v) : "null"; }

inline void InsereObra(const Obra& o) {
  Sql("insert into Obras (Codigo, Tipo, Titulo, Subtitulo, Edicao, Ano_Inicio, Ano_Termino, Classificacao, PHA, "
      "Classif_Comp, Classif_Outras, Ent_Princ, Midia, Meio_Fisico, Periodicidade, CodNum, Data_Cadastro, Abstract, "
      "Data_Assinatura, Externo, Sigiloso) values (" +
      std::to_string(o.codigo) + ", " + std::to_string(o.tipo) + ", " + TextoOuNulo(o.titulo) + ", " +
      TextoOuNulo(o.subtitulo) + ", " + TextoOuNulo(o.edicao) + ", " + TextoOuNulo(o.anoInicio) + ", " +
      TextoOuNulo(o.anoTermino) + ", " + TextoOuNulo(o.classificacao) + ", " + TextoOuNulo(o.pha) + ", " +
      TextoOuNulo(o.comp) + ", " + TextoOuNulo(o.outras) + ", " + IntOuNulo(o.entPrinc) + ", " + IntOuNulo(o.midia) +
      ", " + IntOuNulo(o.meioFisico) + ", " + IntOuNulo(o.periodicidade) + ", " + IntOuNulo(o.codNum) + ", " +
      TextoOuNulo(o.dataCadastro) + ", " + TextoOuNulo(o.resumo) + ", " + TextoOuNulo(o.dataAssinatura) + ", 0, 0)");
  std::vector<CampoMarc> campos = {{"245", {{"a", o.titulo}}}};
  if (!o.autor.empty()) campos.push_back({"100", {{"a", o.autor}}});
  if (!o.assunto.empty()) campos.push_back({"650", {{"a", o.assunto}}});
  const std::string marc = MarcXml(campos);
  data::ExecQuery("insert into marc_obra (Obra, Marc) values (" + std::to_string(o.codigo) + ", :pValue)", marc);
  search::TDicionario d(true);
  d.IndexaObraXML(o.codigo, marc);
}

inline void InsereArtigo(int codigo, int numero, const std::string& titulo, const std::string& local, int autor) {
  Sql("insert into Artigos (Codigo, Numero, Titulo, Local) values (" + std::to_string(codigo) + ", " +
      std::to_string(numero) + ", " + data::Aspas(titulo) + ", " + data::Aspas(local) + ")");
  if (autor) {
    for (const char* t : {"AutArt", "Aut_Art"}) {
      Sql(std::string("insert into ") + t + " (Artigo, Autoridade, Tipo, Sequencial) values (" +
          std::to_string(codigo) + ", " + std::to_string(autor) + ", 100, 1)");
    }
  }
  search::TDicionario d(true);
  d.IndexaArtigo(codigo);
}

// The catalogue most tests search:
//   10 periodical "Revista de sistemas" (issue 20 holds article 30)
//   11 monograph "Sistemas de bibliotecas" (main entry 1, subjects 4 then 3, an item, a medium)
//   12 monograph "Administração de redes e sistemas" (main entry 2 linked in aut_obra)
//   13 monograph "Catálogo de redes" (main entry 1, no aut_obra link)
//   14 legislation "Lei de diretrizes da educação"
//   15 monograph "Manual de redes" (issue 21 holds chapter 31)
//   30 article "Redes digitais", 31 chapter "Redes no capítulo"
// The word "redes" finds works 12, 13, 15 and articles 30, 31.
inline void CriaCatalogo() {
  Autoridade(1, "Silva, Ana", 100);
  Autoridade(2, "Costa, Bruno", 100);
  Autoridade(3, "Informática", 150);
  Autoridade(4, "Bibliotecas", 150);
  Autoridade(5, "Ministério da Educação", 110);
  Sql("insert into Midias (Codigo, Descricao) values (1, 'Livro')");
  Sql("insert into Midias (Codigo, Descricao) values (2, 'Periódico')");
  Sql("insert into Periodic (Codigo, Descricao) values (1, 'Mensal')");
  Sql("insert into Meio_Fisico (Codigo, Descricao) values (1, 'Impresso')");

  Obra o;
  o = {};
  o.codigo = 10, o.tipo = 0, o.titulo = "Revista de sistemas", o.subtitulo = "boletim", o.anoInicio = "1990",
  o.anoTermino = "2000", o.midia = 2, o.periodicidade = 1, o.classificacao = "020", o.pha = "R454",
  o.dataCadastro = "2020-01-05";
  InsereObra(o);
  o = {};
  o.codigo = 11, o.titulo = "Sistemas de bibliotecas", o.subtitulo = "teoria", o.edicao = "2", o.anoInicio = "2004",
  o.entPrinc = 1, o.midia = 1, o.meioFisico = 1, o.classificacao = "025.04", o.pha = "S586s",
  o.dataCadastro = "2021-03-10", o.autor = "Silva, Ana", o.assunto = "Bibliotecas";
  InsereObra(o);
  o = {};
  o.codigo = 12, o.titulo = "Administração de redes e sistemas", o.edicao = "2. ed. rev.", o.anoInicio = "1999",
  o.entPrinc = 2, o.midia = 1, o.dataCadastro = "2019-07-01", o.autor = "Costa, Bruno", o.assunto = "Informática";
  InsereObra(o);
  o = {};
  o.codigo = 13, o.titulo = "Catálogo de redes", o.anoInicio = "2010", o.entPrinc = 1, o.midia = 1,
  o.dataCadastro = "2022-02-02";
  InsereObra(o);
  o = {};
  o.codigo = 14, o.tipo = 2, o.titulo = "Lei de diretrizes da educação", o.entPrinc = 5,
  o.classificacao = "23/12/1996", o.dataAssinatura = "1996-12-20",
  o.resumo = "Estabelece as diretrizes e bases da educação nacional e dá outras providências.";
  InsereObra(o);
  o = {};
  o.codigo = 15, o.titulo = "Manual de redes", o.subtitulo = "guia", o.edicao = "3", o.anoInicio = "2015",
  o.codNum = 21, o.midia = 1, o.dataCadastro = "2018-05-05";
  InsereObra(o);

  Sql("insert into aut_obra (Obra, Autoridade, Tipo, Sequencial) values (11, 1, 100, 1)");
  Sql("insert into aut_obra (Obra, Autoridade, Tipo, Sequencial) values (12, 2, 100, 1)");
  Sql("insert into Assobra (Obra, Autoridade, Sequencial) values (11, 4, 1)");
  Sql("insert into Assobra (Obra, Autoridade, Sequencial) values (11, 3, 2)");
  Sql("insert into Assobra (Obra, Autoridade, Sequencial) values (12, 3, 1)");
  Sql("insert into Numeros (Codigo, Obra, Ano, Volume, Numero) values (20, 10, '2001', '5', '2')");
  Sql("insert into Numeros (Codigo, Obra) values (21, 15)");
  Sql("insert into Exemplar (CodEx, Codigo, Obra, Biblioteca) values (1, 'T1', 11, 1)");
  Sql("insert into Exemplar (CodEx, Codigo, Obra, CodNum, Ano, Volume, Numero, Biblioteca) "
      "values (2, 'T2', 10, 20, '2001', '5', '2', 1)");
  Sql("insert into Midias_Obras (Codigo, Obra, Tipo, Descricao) values (1, 11, 1, 'Sumário')");
  InsereArtigo(30, 20, "Redes digitais", "p. 10-20", 2);
  InsereArtigo(31, 21, "Redes no capítulo", "p. 5-9", 1);
}

// `n` monographs "Massa 1".."Massa n" (codes 1001..) under the dictionary
// word MASSA, written in bulk.
inline void CriaMassa(int n) {
  Sql("insert into Obras (Codigo, Tipo, Titulo, Externo, Sigiloso) with recursive s(n) as (select 1 union all "
      "select n + 1 from s where n < " + std::to_string(n) +
      ") select 1000 + n, 1, 'Massa ' || n, 0, 0 from s");
  Sql("insert into dicionario (Palavra) values ('MASSA')");
  Sql("insert into Dic_Obra (Dicionario, Obra, Artigo, Titulo, Assunto, Autor, Editora, Serie, ISBN, Idioma, Resumo) "
      "select d.Codigo, o.Codigo, null, 1, 0, 0, 0, 0, 0, 0, 0 from Obras o, dicionario d "
      "where d.Palavra = 'MASSA' and o.Codigo > 1000");
}

// A simple keyword search for `palavras`.
inline sl::TParamBusca Pedido(const std::string& palavras, const std::string& ordenacao = "TITULO",
                              int tipoOrdenacao = 0) {
  sl::TParamBusca p;
  p.iTipoBusca = 0;
  p.aiCampos.Param0 = 1;
  p.iNumCampos = 1;
  p.asPalavras.Param0 = palavras;
  p.Ordenacao = ordenacao;
  p.TipoOrdenacao = tipoOrdenacao;
  return p;
}

// Result tables of searches in the test's database (on SQLite also the
// temporary ones of the connection the count runs on).
inline int TabelasTmp() {
  return data::CountQuery(data::MotorAtual() == data::Motor::PostgreSQL
                              ? "select count(*) from information_schema.tables where table_schema = "
                                "current_schema() and upper(table_name) like 'TMPDIC%'"
                              : "select count(*) from (select name from sqlite_master where type = 'table' union all "
                                "select name from sqlite_temp_master where type = 'table') "
                                "where upper(name) like 'TMPDIC%'");
}

}  // namespace kalmoro::teste
