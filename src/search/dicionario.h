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
  std::vector<std::string> tokens_;  // scratch list of ExtraiPalavras
  data::Transacao* transacao_ = nullptr;

  // Search state (the search operations' files).
  std::string VersaoSQLServer_;  // SQL Server only: empty on these engines
};

}  // namespace kalmoro::search
