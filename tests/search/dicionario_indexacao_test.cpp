// Indexing works and articles: the routine calls TDicionario makes and the
// dictionary rows they leave, after index, edit and re-index, on both engines.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "data/query.h"
#include "data/texto.h"
#include "search/dicionario.h"
#include "support/banco_teste.h"
#include "search/dicionario_apoio.h"

namespace kalmoro::search {
namespace {

using teste::DicionarioEspiao;
using teste::LinhasDic;
using teste::MarcXml;
using V = std::vector<std::string>;

// Nine empty comma texts, one per field kind. List index i holds kind i+1, so index 0 is the
// general kind, 1 title, 2 subject, 3 author and 4 publisher. This is what a routine receives when
// no word of any kind changed.
const V kNoveVazias(9, "");

// Each TEST_P of this fixture runs once per database engine, through KALMORO_TESTE_MOTORES at the
// end of the file. The helpers write rows with plain SQL, so the data a test needs does not depend
// on the code under test.
class DicionarioIndexacao : public teste::BancoTeste {
 protected:
  static void Executa(const std::string& sql) { data::ExecQuery(sql); }
  // The MARC text is passed as the second argument that fills :pValue rather than being spliced
  // into the SQL, so quotes inside the XML cannot end the statement early.
  static void InsereObra(int obra, const std::string& marc, int editora = 0) {
    Executa("insert into Obras (Codigo, Titulo, Editora) values (" + std::to_string(obra) + ", 'obra', " +
            std::to_string(editora) + ")");
    data::ExecQuery("insert into marc_obra (Obra, Marc) values (" + std::to_string(obra) + ", :pValue)", marc);
  }
  static void InsereAutoridade(int codigo, const std::string& descricao, int tipo) {
    Executa("insert into Autoridades (Codigo, Descricao, Tipo) values (" + std::to_string(codigo) + ", " +
            data::Aspas(descricao) + ", " + std::to_string(tipo) + ")");
  }
  static int Contagem(const std::string& sql) { return data::CountQuery(sql); }
};

// Routing here: 245a goes to the title kind, 245c to author, 260b to publisher and 260c to
// general. "e" is dropped for its length. The spy shows a first indexing is a single Inclui_Dic
// call with artigo 0.
TEST_P(DicionarioIndexacao, FirstIndexingFilesEveryWordUnderItsKind) {
  DicionarioEspiao d(true);
  const std::string xml = MarcXml({{"245", {{"a", "Administração pública: teoria e prática"}, {"c", "Ana Teoria"}}},
                                   {"260", {{"b", "Atlas"}, {"c", "2004"}}}});
  ASSERT_TRUE(d.IndexaObraXML(7, xml));
  ASSERT_EQ(d.chamadas.size(), 1u);
  EXPECT_EQ(d.chamadas[0].nome, "Inclui_Dic");
  EXPECT_EQ(d.chamadas[0].obra, 7);
  EXPECT_EQ(d.chamadas[0].artigo, 0);
  // TEORIA appears in two lists because a word is kept once per kind, not once per record.
  EXPECT_EQ(d.chamadas[0].listas, (V{"2004", "ADMINISTRACAO,PUBLICA,TEORIA,PRATICA", "", "ANA,TEORIA", "ATLAS", "", "", "", ""}));
  EXPECT_EQ(LinhasDic(7), (V{"2004/1", "ADMINISTRACAO/2", "ANA/4", "ATLAS/5", "PRATICA/2", "PUBLICA/2", "TEORIA/2",
                             "TEORIA/4"}));
  // One dicionario row per word, however many records use it.
  ASSERT_TRUE(d.IndexaObraXML(8, xml));
  // Works 7 and 8 share the same seven words. The dictionary therefore has seven rows, while each
  // work keeps its own eight links.
  EXPECT_EQ(Contagem("select count(*) from dicionario"), 7);
  EXPECT_EQ(Contagem("select count(*) from dicionario where Palavra = 'TEORIA'"), 1);
  EXPECT_EQ(LinhasDic(8), LinhasDic(7));
  // Indexing the same text again adds no row.
  ASSERT_TRUE(d.IndexaObraXML(7, xml));
  // There are still eight links, one per word and kind, after the same text is indexed again.
  EXPECT_EQ(LinhasDic(7).size(), 8u);
}

// Work code 0 is rejected before any routine call. Both entry points return false and no Dic_Obra
// row exists afterwards.
TEST_P(DicionarioIndexacao, WorkZeroWritesNothing) {
  DicionarioEspiao d(true);
  EXPECT_FALSE(d.IndexaObraXML(0, MarcXml({{"245", {{"a", "Sem obra"}}}})));
  EXPECT_FALSE(d.GravaPalavras(0, 3));
  EXPECT_TRUE(d.chamadas.empty());
  EXPECT_EQ(Contagem("select count(*) from Dic_Obra"), 0);
}

// The edit is a per-kind set difference between the old and new words. BRASIL leaves the title
// kind, AMERICA joins it, and the new 100a author adds SILVA and JOSE. DO and DA are too short to
// appear in either text. The withdrawal call always comes before the inclusion call.
TEST_P(DicionarioIndexacao, EditSendsOnlyTheDifference) {
  DicionarioEspiao d(true);
  const std::string antes = MarcXml({{"245", {{"a", "Geografia do Brasil"}}}, {"650", {{"a", "Geografia"}}},
                                     {"500", {{"a", "Nota fixa"}}}});
  const std::string depois = MarcXml({{"245", {{"a", "Geografia da América"}}}, {"650", {{"a", "Geografia"}}},
                                      {"500", {{"a", "Nota fixa"}}}, {"100", {{"a", "Silva, José"}}}});
  ASSERT_TRUE(d.IndexaObraXML(3, antes));
  d.chamadas.clear();
  ASSERT_TRUE(d.AtualizaIndiceObra(3, 0, depois, antes));
  ASSERT_EQ(d.chamadas.size(), 2u);
  EXPECT_EQ(d.chamadas[0].nome, "Exclui_Palavras");
  EXPECT_EQ(d.chamadas[0].listas, (V{"", "BRASIL", "", "", "", "", "", "", ""}));
  EXPECT_EQ(d.chamadas[1].nome, "Inclui_Dic");
  EXPECT_EQ(d.chamadas[1].listas, (V{"", "AMERICA", "", "SILVA,JOSE", "", "", "", "", ""}));
  EXPECT_EQ(LinhasDic(3), (V{"AMERICA/2", "FIXA/1", "GEOGRAFIA/2", "GEOGRAFIA/3", "JOSE/4", "NOTA/1", "SILVA/4"}));
  // The word leaves the work, not the dictionary.
  EXPECT_EQ(Contagem("select count(*) from dicionario where Palavra = 'BRASIL'"), 1);
}

// Case, punctuation and 245n (not routed, see the routing table test) change no word. Even so,
// both routines are still called, each with nine empty lists.
TEST_P(DicionarioIndexacao, EditWithoutWordChangesCallsBothRoutinesWithEmptyLists) {
  DicionarioEspiao d(true);
  const std::string antes = MarcXml({{"245", {{"a", "Mesmo título"}}}, {"500", {{"a", "Nota"}}}});
  // Other punctuation and letter case, and a subfield that is not indexed.
  const std::string depois = MarcXml({{"245", {{"a", "MESMO: título."}, {"n", "v. 2"}}}, {"500", {{"a", "nota"}}}});
  ASSERT_TRUE(d.IndexaObraXML(4, antes));
  d.chamadas.clear();
  ASSERT_TRUE(d.AtualizaIndiceObra(4, 0, depois, antes));
  ASSERT_EQ(d.chamadas.size(), 2u);
  EXPECT_EQ(d.chamadas[0].nome, "Exclui_Palavras");
  EXPECT_EQ(d.chamadas[0].listas, kNoveVazias);
  EXPECT_EQ(d.chamadas[1].nome, "Inclui_Dic");
  EXPECT_EQ(d.chamadas[1].listas, kNoveVazias);
  EXPECT_EQ(LinhasDic(4), (V{"MESMO/2", "NOTA/1", "TITULO/2"}));
}

// Word order is ignored because the difference compares sets. Only TERCEIRA is new, so it alone
// lands in the title list at index 1.
TEST_P(DicionarioIndexacao, ReorderedWordsWithdrawNothingAndAddNothing) {
  DicionarioEspiao d(true);
  const std::string antes = MarcXml({{"245", {{"a", "Primeira segunda"}}}});
  const std::string depois = MarcXml({{"245", {{"a", "Segunda primeira terceira"}}}});
  ASSERT_TRUE(d.IndexaObraXML(5, antes));
  d.chamadas.clear();
  ASSERT_TRUE(d.AtualizaIndiceObra(5, 0, depois, antes));
  ASSERT_EQ(d.chamadas.size(), 2u);
  EXPECT_EQ(d.chamadas[0].listas, kNoveVazias);
  EXPECT_EQ(d.chamadas[1].listas[1], "TERCEIRA");
  EXPECT_EQ(LinhasDic(5), (V{"PRIMEIRA/2", "SEGUNDA/2", "TERCEIRA/2"}));
}

// The broken text is missing its closing tags. A failed parse stops both indexing and editing
// before any routine is called, so the rows from the good text survive.
TEST_P(DicionarioIndexacao, ABrokenTextIndexesNothingAndWithdrawsNothing) {
  DicionarioEspiao d(true);
  const std::string bom = MarcXml({{"245", {{"a", "Texto bom"}}}});
  const std::string ruim = "<M><DF T=\"245\"><S245a S=\"a\">Texto quebrado</S245a>";
  EXPECT_FALSE(d.IndexaObraXML(6, ruim));
  EXPECT_TRUE(d.chamadas.empty());
  EXPECT_EQ(Contagem("select count(*) from Dic_Obra"), 0);

  ASSERT_TRUE(d.IndexaObraXML(6, bom));
  d.chamadas.clear();
  EXPECT_FALSE(d.AtualizaIndiceObra(6, 0, ruim, bom));
  EXPECT_TRUE(d.chamadas.empty());
  EXPECT_EQ(LinhasDic(6), (V{"BOM/2", "TEXTO/2"}));

  // From a broken previous text to a good one: the new words are all added.
  ASSERT_TRUE(d.AtualizaIndiceObra(6, 0, MarcXml({{"245", {{"a", "Texto novo"}}}}), ruim));
  EXPECT_EQ(LinhasDic(6), (V{"BOM/2", "NOVO/2", "TEXTO/2"}));
}

// Work 10 has an empty marc_obra text and work 11 has no rows at all. In both cases ReindexaObra
// returns true and makes one Inclui_Dic call with nine empty lists.
TEST_P(DicionarioIndexacao, ReindexOfAnEmptyMarcTextStillCallsInclui) {
  InsereObra(10, "");
  DicionarioEspiao d(true);
  EXPECT_TRUE(d.ReindexaObra(10));
  ASSERT_EQ(d.chamadas.size(), 1u);
  EXPECT_EQ(d.chamadas[0].nome, "Inclui_Dic");
  EXPECT_EQ(d.chamadas[0].obra, 10);
  EXPECT_EQ(d.chamadas[0].listas, kNoveVazias);
  // A work without a marc_obra row behaves alike.
  d.chamadas.clear();
  EXPECT_TRUE(d.ReindexaObra(11));
  EXPECT_EQ(d.chamadas.size(), 1u);
  EXPECT_EQ(Contagem("select count(*) from Dic_Obra"), 0);
}

// A periodical with its MARC record, a thesaurus term, authorities with
// see-references, a publisher with variant names and two articles.
class DicionarioReindexacao : public DicionarioIndexacao {
 protected:
  void SetUp() override {
    DicionarioIndexacao::SetUp();
    // When the base SetUp skipped the test (for example, an unavailable engine), inserting the
    // fixture rows would fail, so they are left out.
    if (IsSkipped()) return;
    Executa("insert into Editoras (Codigo, Descricao) values (1, 'Editora Principal')");
    Executa("insert into Editoras (Codigo, Descricao) values (2, 'Edições Variante')");
    Executa("insert into Editoras (Codigo, Descricao) values (3, 'Outra Casa')");
    Executa("insert into Editoras_Ver (Editora, Remissiva) values (1, 2)");
    // This link points the other way: publisher 3 has publisher 1 as its variant. Outra Casa must
    // not reach work 20, whose publisher is 1.
    Executa("insert into Editoras_Ver (Editora, Remissiva) values (3, 1)");
    InsereObra(20, MarcXml({{"245", {{"a", "Revista de Ciência"}}}}), 1);
    InsereAutoridade(100, "Educação", 150);          // thesaurus term of the work
    InsereAutoridade(101, "Ensino", 150);            // its see-reference (subject)
    InsereAutoridade(102, "Pereira, Maria", 100);    // author of the work
    InsereAutoridade(103, "Pereyra, María", 100);    // its see-reference (author)
    InsereAutoridade(104, "Instituto Nacional", 110);
    // The type-111 see-reference is filed under the general kind; see the list at index 0 of the
    // third call below.
    InsereAutoridade(105, "Congresso Anual", 111);   // see-reference of another kind
    InsereAutoridade(106, "Matemática", 150);        // subject of an article
    InsereAutoridade(107, "Aritmética", 150);        // its see-reference
    InsereAutoridade(108, "Souza, Paulo", 100);      // author of an article
    InsereAutoridade(109, "Álgebra", 150);           // thesaurus term of an article
    Executa("insert into th_obra (Obra, Autoridade, Sequencial) values (20, 100, 1)");
    Executa("insert into th_obra (Obra, Autoridade, Sequencial) values (20, 104, 2)");
    Executa("insert into aut_obra (Obra, Autoridade, Tipo, Sequencial) values (20, 102, 100, 1)");
    Executa("insert into aut_ver (Autoridade, Remissiva) values (100, 101)");
    Executa("insert into aut_ver (Autoridade, Remissiva) values (102, 103)");
    Executa("insert into aut_ver (Autoridade, Remissiva) values (104, 105)");
    Executa("insert into aut_ver (Autoridade, Remissiva) values (106, 107)");
    Executa("insert into Numeros (Codigo, Obra, Ano) values (30, 20, '2020')");
    Executa("insert into Numeros (Codigo, Obra, Ano) values (31, 20, '2021')");
    Executa("insert into artigos (Codigo, Numero, Titulo, Resumo) values (40, 30, 'Frações na escola', "
            "'Estudo sobre frações')");
    Executa("insert into artigos (Codigo, Numero, Titulo, Resumo) values (41, 31, 'Segundo artigo', null)");
    Executa("insert into aut_art (Artigo, Autoridade, Tipo, Sequencial) values (40, 106, 150, 1)");
    Executa("insert into aut_art (Artigo, Autoridade, Tipo, Sequencial) values (40, 108, 100, 2)");
    Executa("insert into th_art (Artigo, Autoridade, Sequencial) values (40, 109, 1)");
  }
};

// The calls run in this order: MARC text, thesaurus terms (type 150 becomes subject, type 110
// becomes author), see-references of the work's authorities, variant names of the work's
// publisher, then one call per article in code order. The aut_obra author itself adds no word
// here; only its see-reference PEREYRA MARIA does.
TEST_P(DicionarioReindexacao, AllFiveGroupsAreWritten) {
  DicionarioEspiao d(true);
  EXPECT_TRUE(d.ReindexaObra(20));
  // MARC, thesaurus, see-references, publisher variants, then one per article.
  ASSERT_EQ(d.chamadas.size(), 6u);
  EXPECT_EQ(d.chamadas[1].listas, (V{"", "", "EDUCACAO", "INSTITUTO,NACIONAL", "", "", "", "", ""}));
  EXPECT_EQ(d.chamadas[2].listas, (V{"CONGRESSO,ANUAL", "", "ENSINO", "PEREYRA,MARIA", "", "", "", "", ""}));
  EXPECT_EQ(d.chamadas[3].listas, (V{"", "", "", "", "EDICOES,VARIANTE", "", "", "", ""}));
  EXPECT_EQ(d.chamadas[4].artigo, 40);
  EXPECT_EQ(d.chamadas[4].obra, 20);
  EXPECT_EQ(d.chamadas[5].artigo, 41);
  EXPECT_EQ(LinhasDic(20), (V{"ANUAL/1", "CIENCIA/2", "CONGRESSO/1", "EDICOES/5", "EDUCACAO/3", "ENSINO/3",
                              "INSTITUTO/4", "MARIA/4", "NACIONAL/4", "PEREYRA/4", "REVISTA/2", "VARIANTE/5"}));
  // The expected list is passed through Ordenadas because it is written unsorted. FRACOES appears
  // under both title (2) and abstract (9). NA is too short, and the article's subject
  // see-reference ARITMETICA is filed under subject too.
  EXPECT_EQ(LinhasDic(20, 40), teste::Ordenadas({"ALGEBRA/3", "ARITMETICA/3", "ESCOLA/2", "ESTUDO/9", "FRACOES/2",
                                                "FRACOES/9", "MATEMATICA/3", "PAULO/4", "SOBRE/9", "SOUZA/4"}));
  EXPECT_EQ(LinhasDic(20, 41), (V{"ARTIGO/2", "SEGUNDO/2"}));
  // Re-indexing again adds no row.
  const size_t total = Contagem("select count(*) from Dic_Obra");
  EXPECT_TRUE(d.ReindexaObra(20));
  EXPECT_EQ(static_cast<size_t>(Contagem("select count(*) from Dic_Obra")), total);
}

// The article's work is found through its issue: article 41 is in issue 31, which belongs to work
// 20. An unknown article yields no work, so the call returns false and no routine is called.
TEST_P(DicionarioReindexacao, IndexaArtigoFindsThePeriodicalThroughItsIssue) {
  DicionarioEspiao d(true);
  EXPECT_TRUE(d.IndexaArtigo(41));
  ASSERT_EQ(d.chamadas.size(), 1u);
  EXPECT_EQ(d.chamadas[0].obra, 20);
  EXPECT_EQ(d.chamadas[0].artigo, 41);
  EXPECT_FALSE(d.IndexaArtigo(999));  // no such article: no work, nothing called
  EXPECT_EQ(d.chamadas.size(), 1u);
  EXPECT_FALSE(d.LePalavrasArtigo(999));
}

// Fails the routine call of one article.
class DicionarioFalhaArtigo : public DicionarioEspiao {
 public:
  using DicionarioEspiao::DicionarioEspiao;
  // The default of 0 never matches a real article, so only a test that sets it causes a failure.
  int artigoRuim = 0;

 protected:
  void ChamaRotina(const std::string& nome, int obra, const ListasPalavras& listas, int artigo) override {
    // The artigo != 0 check keeps work-level calls from ever failing. The throw also happens
    // before the spy records anything, so a failed call never appears in chamadas.
    if (artigo != 0 && artigo == artigoRuim) throw std::runtime_error("falha simulada");
    DicionarioEspiao::ChamaRotina(nome, obra, listas, artigo);
  }
};

// The exception from article 40 is caught inside ReindexaObra. It is written to the error log,
// with CR LF line ends, together with the article code. Re-indexing still returns true and article
// 41 is indexed normally.
TEST_P(DicionarioReindexacao, AFailingArticleIsLoggedAndSkipped) {
  DicionarioFalhaArtigo d(true);
  d.artigoRuim = 40;
  EXPECT_TRUE(d.ReindexaObra(20));
  EXPECT_TRUE(LinhasDic(20, 40).empty());
  EXPECT_EQ(LinhasDic(20, 41), (V{"ARTIGO/2", "SEGUNDO/2"}));
  const std::string log = LogErros();
  EXPECT_NE(log.find("Rotina/Tabela: Reindexação de Artigos\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Erro: falha simulada\r\nCódigo do Artigo: 40\r\n"), std::string::npos) << log;
}

// Passing artigo 41 limits the edit to that article's rows. The work's own rows (artigo null) are
// compared before and after and must be identical.
TEST_P(DicionarioReindexacao, EditOfAnArticleWithdrawsOnlyItsRows) {
  DicionarioEspiao d(true);
  ASSERT_TRUE(d.ReindexaObra(20));
  const V obra = LinhasDic(20);
  ASSERT_TRUE(d.AtualizaIndiceObra(20, 41, MarcXml({{"245", {{"a", "Terceiro artigo"}}}}),
                                   MarcXml({{"245", {{"a", "Segundo artigo"}}}})));
  EXPECT_EQ(LinhasDic(20, 41), (V{"ARTIGO/2", "TERCEIRO/2"}));
  EXPECT_EQ(LinhasDic(20), obra);
}

// Six threads each index five texts into a work of their own (100 + t) and into the shared work
// 99. Distinct words: COMUM, ZETA and ALFA make 3, plus PALAVRA0..4 and ASSUNTO0..4 make 10, for
// 13 dictionary rows in total.
TEST_P(DicionarioIndexacao, ConcurrentIndexingKeepsOneWordRowAndEveryLink) {
  // Every thread files the same new words, under a work of its own and
  // under one shared work, at the same time.
  constexpr int kThreads = 6;
  constexpr int kRodadas = 5;
  std::atomic<int> erros{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread builds its own TDicionario, so the only thing the threads share is the database.
    threads.emplace_back([t, &erros] {
      try {
        TDicionario d(true);
        for (int r = 0; r < kRodadas; ++r) {
          const std::string xml = MarcXml({{"245", {{"a", "Palavra" + std::to_string(r) + " comum zeta alfa"}}},
                                           {"650", {{"a", "alfa Assunto" + std::to_string(r)}}}});
          // IndexaObraXML adds words without withdrawing old ones. Each work therefore accumulates
          // the words of all five rounds, and the return values are ignored; only exceptions count
          // as errors.
          d.IndexaObraXML(100 + t, xml);
          d.IndexaObraXML(99, xml);
        }
      } catch (const std::exception&) {
        // The exception is counted rather than left to escape the thread function, because an
        // escaping exception would call std::terminate.
        ++erros;
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_EQ(erros.load(), 0);
  // This checks for words that have more than one dicionario row. There must be none.
  EXPECT_EQ(Contagem("select count(*) from (select Palavra from dicionario group by Palavra having count(*) > 1) x"), 0);
  EXPECT_EQ(Contagem("select count(*) from dicionario"), 3 + 2 * kRodadas);
  V esperadas = {"ALFA/2", "ALFA/3", "COMUM/2", "ZETA/2"};
  for (int r = 0; r < kRodadas; ++r) {
    esperadas.push_back("PALAVRA" + std::to_string(r) + "/2");
    esperadas.push_back("ASSUNTO" + std::to_string(r) + "/3");
  }
  esperadas = teste::Ordenadas(esperadas);
  // Work 99 received the same texts from six threads, but each word still has exactly one link per
  // kind.
  EXPECT_EQ(LinhasDic(99), esperadas);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(LinhasDic(100 + t), esperadas) << t;
}

KALMORO_TESTE_MOTORES(DicionarioIndexacao);
KALMORO_TESTE_MOTORES(DicionarioReindexacao);

}  // namespace
}  // namespace kalmoro::search
