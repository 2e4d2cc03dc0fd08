#pragma once
// TDicionario: the word lists of one indexing or search request over the
// keyword dictionary (`dicionario`, `Dic_Obra`).
//
// Indexing breaks a work's MARC record, its authorities and related tables,
// or an article, into normalised words, one list per field kind (1 to 9,
// marc_rotas.h), and hands the lists to the database routines "Inclui_Dic"
// and "Exclui_Palavras", which alone change the dictionary tables. The search
// operations of the same class live in their own files and reuse the
// stop-word list, PalavraIgnorada and the normalisation.
//
// One object per request, created, used and freed by one thread; nothing is
// shared between objects (every object reads the stop words again).
#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data/query.h"
#include "search/busca_pedido.h"
#include "search/marc_rotas.h"

namespace kalmoro::data {
class Transacao;
}

namespace kalmoro::search {

// The words of one field kind: normalised, each once, in the order in which
// they were first met.
class ListaPalavras {
 public:
  // False (and nothing added) when the list already holds the word.
  bool Adiciona(const std::string& palavra);
  bool Contem(const std::string& palavra) const { return conjunto_.count(palavra) != 0; }
  void Limpa();
  bool Vazia() const { return palavras_.empty(); }
  size_t Tamanho() const { return palavras_.size(); }
  const std::vector<std::string>& Palavras() const { return palavras_; }

  // The comma text handed to the routines: the words joined by commas, a
  // word that holds a character at or below the space in double quotes.
  std::string TextoVirgulas() const;

  bool operator==(const ListaPalavras& outra) const { return palavras_ == outra.palavras_; }

 private:
  std::vector<std::string> palavras_;
  std::unordered_set<std::string> conjunto_;
};

using ListasPalavras = std::array<ListaPalavras, kTiposCampo>;

class TDicionario {
 public:
  // Loads the stop words (a failure to read them is no error: the object
  // goes on without them) and, when `CarregaTags`, the MARC routing table.
  explicit TDicionario(bool CarregaTags);
  virtual ~TDicionario();
  TDicionario(const TDicionario&) = delete;
  TDicionario& operator=(const TDicionario&) = delete;

  // ---- words ----

  // The accent folding of the catalogue (data::RemoveAcentos).
  static std::string Normaliza(std::string_view texto);
  // True when the word is not to be indexed or searched: shorter than 3
  // characters (2 with Inst_PalavraCurta), longer than 50, or a stop word
  // (letter case ignored, accents not).
  bool PalavraIgnorada(std::string_view palavra) const;
  // Adds the words of `texto` to the list of kind `tipo` (1 to 9).
  void ExtraiPalavras(std::string_view texto, int tipo);
  // True when no word of the comma text survives PalavraIgnorada.
  bool SoPalavrasIgnoradas(std::string_view textoVirgulas) const;
  void LimpaListas();

  // ---- gathering ----

  // The words of a stored MARC XML text. A blank text gives empty lists and
  // true; a text that does not parse gives false.
  bool LePalavrasMarc(const std::string& xml);
  // The words of an article (title, abstract, authorities and their
  // see-references); false when the article has no row.
  bool LePalavrasArtigo(int artigo);

  // ---- writing ----

  // "Inclui_Dic" with the nine lists; false (nothing called) for work 0.
  bool GravaPalavras(int obra, int artigo);
  // The first indexing of a work's MARC text. A text that does not parse
  // writes nothing and answers false.
  bool IndexaObraXML(int obra, const std::string& xml);
  // Re-indexing after an edit: withdraws the words the previous text had and
  // the new one lacks, adds the new ones; both calls in one transaction. A
  // new text that does not parse changes nothing and answers false.
  bool AtualizaIndiceObra(int obra, int artigo, const std::string& xmlNovo, const std::string& xmlAnterior);
  // Everything that belongs to a work, in five groups (MARC, thesaurus
  // terms, see-references, publisher variants, articles); the answer is that
  // of the MARC group. A failing article is logged and skipped.
  bool ReindexaObra(int obra);
  bool IndexaArtigo(int artigo);

  // Writes go through `transacao` while it is set (nullptr: every call
  // commits on its own). Lets a bulk re-index commit many works at once.
  void UsaTransacao(data::Transacao* transacao) { transacao_ = transacao; }

  // ---- search (busca_*.cpp, tabela_tmp.cpp) ----
  // Result tables are real tables "TmpDic_" + yymmdd + "_" + 12 hex digits
  // with one column Codigo. Tables a search creates and does not hand back
  // (an exception ends it, or they served one step) are dropped before it
  // returns.

  // For a caller that drops every result table before its call ends and
  // holds a data::ConexaoDaChamada meanwhile: on SQLite the tables are then
  // temporary tables of that connection, so searches neither take the
  // database's write lock for them nor change its schema under the other
  // connections. Elsewhere nothing changes.
  void TabelasDaChamada() { tabelasDaChamada_ = true; }

  // The SELECT of the codes that hold every word of `palavras` as a prefix
  // of a dictionary word and every word of the phrases exactly, under kind
  // `tipo` (0 any, 2-9 that kind, else general) in record mode `modo`; in
  // modes 0 and 1 the record's MARC text must also hold every phrase. Empty
  // when there is no term and no phrase.
  std::string ConsultaCampo(const std::vector<std::string>& palavras, const std::vector<std::string>& frases,
                            int modo, int tipo);
  // Runs ConsultaCampo (at most `qtde` rows when > 0) and appends the codes
  // to `lista`; answers how many it appended.
  int BuscaLista(const std::vector<std::string>& palavras, const std::vector<std::string>& frases, int modo,
                 int tipo, int qtde, std::vector<std::string>& lista);
  // The multi-field search: the term limit (-1 and `msg`), then one or two
  // MontaBusca passes. Answers the count or -1.
  int ExecutaBusca(const PedidoBusca& pedido, std::string& tabObras, std::string& tabArtigos, std::string& msg);
  // One boolean search in record mode `modo` into the works and articles
  // tables (made or, with `trunca`, emptied); -1 when an insert failed.
  int MontaBusca(const PedidoBusca& pedido, bool trunca, int modo, std::string& tabObras, std::string& tabArtigos);
  // Word search over legislation (works of type 2) narrowed by the norm,
  // number, issuing body, signature date, summary and full text.
  int ExecutaBuscaLegislacao(const PedidoBusca& pedido, const FiltroLegislacao& filtro, std::string& tabela,
                             std::string& msg);
  // Authorised headings (and those reached through a see-reference) whose
  // description holds every word of more than two characters; `tipo` -1
  // means the types 100, 110, 111, 130 and 150. `tabela` is set only when
  // the answer comes from a table.
  int BuscaAutoridade(const std::string& descricao, int tipo, std::string& tabela);
  void GuardaCriterios(const CriteriosBusca& criterios);
  // The SELECT of the works the kept criteria name (with `filtros`, also
  // their years, material, language and the work filters); empty without
  // criteria.
  std::string SQLCriterios(bool filtros) const;
  int ExecutaBuscaEspecifica(std::string& tabela, std::string& msg);

  static bool ExisteTabela(const std::string& nome);
  // `nome` when it names an existing result table (emptied with `trunca`),
  // else a new result table's name.
  std::string PreparaTabelaTmp(const std::string& nome, bool trunca);
  // True when the table is gone or never existed.
  static bool DescartaTabela(const std::string& nome);
  static std::string NovoNomeTabelaTmp();
  static bool EhNomeTabelaTmp(std::string_view nome);

  const ListasPalavras& Listas() const { return listas_; }
  const ListaPalavras& Lista(int tipo) const { return listas_.at(tipo - 1); }
  const std::vector<std::string>& StopWords() const { return stopWords_; }

 protected:
  // The one place the dictionary routines are called ("Inclui_Dic" or
  // "Exclui_Palavras", work, the nine lists, article).
  virtual void ChamaRotina(const std::string& nome, int obra, const ListasPalavras& listas, int artigo);

 private:
  ListasPalavras listas_;
  std::vector<std::string> stopWords_;
  std::unordered_set<std::string> stopSet_;
  const TabelaRoteamentoMarc* rotas_ = nullptr;
  data::Transacao* transacao_ = nullptr;

  // Search state (the search operations' files).
  std::string VersaoSQLServer_;  // SQL Server only: empty on these engines
  CriteriosBusca criterios_;
  int consultasCampo_ = 0;                   // field queries of the current MontaBusca
  std::vector<std::string> tabelasCriadas_;  // result tables this object made
  bool tabelasDaChamada_ = false;

  std::string ConsultaCampoSQL(const std::vector<std::string>& palavras, const std::vector<std::string>& frases,
                               int modo, int tipo, bool colunaArtigo);
  std::string MontaConsulta(const PedidoBusca& pedido, int modo, bool colunaArtigo, InfoConsulta& info);
  std::string CriaTabelaTmp(const std::string& prefixoIndice, bool tablespace);
  // Drops the tables made since tabelasCriadas_ held `marca` entries.
  void DescartaCriadasDesde(size_t marca);
};

}  // namespace kalmoro::search
