/*
 * Fills the configured database with a synthetic library catalogue in a fixed order: libraries,
 * publishers and authorities first, committed together, then works in a loop. Each work gets a
 * MARC record, author and subject links and items; a periodical also gets issues and articles.
 * Each table has its own LoteInsercao, and the commit lambda flushes every batch before
 * committing, so gathered rows always belong to the transaction that commits them. New codes
 * continue after the highest codes already stored, and every random choice comes from one Sorteio
 * seeded by the options, so the sequence of draws fixes the rows.
 */
#include "gerador.h"

#include <algorithm>
#include <memory>

#include "data/query.h"
#include "data/transacao.h"
#include "lote.h"
#include "registro_marc.h"
#include "sorteio.h"
#include "vocabulario.h"

namespace kalmoro::gerador {
namespace {

// Authority type codes stored in Autoridades.Tipo and in the link tables.
constexpr int kTipoPessoa = 100, kTipoEntidade = 110, kTipoAssunto = 150;

std::string Capitaliza(std::string s) {
  // Only ASCII lowercase letters are raised; an accented first letter is left as it is.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
  return s;
}

// The draws of one catalogue: vocabularies with their frequencies.
struct Fontes {
  Vocabulario titulo{PalavrasTitulo(), 0.9};
  Vocabulario conectivo{Conectivos(), 1.2};
  Vocabulario cidade{Cidades(), 1.0};
  Vocabulario serie{NomesSeries(), 1.0};
  Vocabulario subdivisao{Subdivisoes(), 1.0};
};

// "w conn w conn w": `n` content words.
std::string Frase(Sorteio& s, const Fontes& f, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    // Before each word after the first, a connective is inserted with 60% chance, so n = 3 can
    // give "w c w w".
    if (i) out += " " + (s.Chance(0.6) ? f.conectivo.Escolhe(s) + " " : std::string());
    out += f.titulo.Escolhe(s);
  }
  return out;
}

// Splits the word budget into sentences of 4 to 12 words, each shortened to what remains: with 10
// words and a first draw of 7, the second sentence gets min(3, draw) = 3. Each sentence ends in
// ';' with 20% chance, otherwise '.'.
std::string Texto(Sorteio& s, const Fontes& f, int palavras) {
  std::string out;
  while (palavras > 0) {
    const int n = std::min(palavras, s.Entre(4, 12));
    out += (out.empty() ? "" : " ") + Capitaliza(Frase(s, f, n)) + (s.Chance(0.2) ? ";" : ".");
    palavras -= n;
  }
  return out;
}

// Derives a name from the index alone, with no draws, so person i always has the same name. With
// 10 surnames and 5 forenames, i = 57 gives surname 7, forename 0 and second surname (57/50 + 57)
// % 10 = 8.
std::string NomePessoa(std::int64_t i) {
  const auto& sob = Sobrenomes();
  const auto& pre = Prenomes();
  const std::int64_t ns = static_cast<std::int64_t>(sob.size()), np = static_cast<std::int64_t>(pre.size());
  return sob[i % ns] + ", " + pre[(i / ns) % np] + " " + sob[(i / (ns * np) + i) % ns];
}

// "Silva, Ana Costa" -> "Ana Costa Silva": how a see-reference spells it.
std::string OrdemDireta(const std::string& nome) {
  // A name without ", " is returned unchanged.
  const size_t v = nome.find(", ");
  return v == std::string::npos ? nome : nome.substr(v + 2) + " " + nome.substr(0, v);
}

// Next free code for each table, advanced as rows are written.
struct Codigos {
  std::int64_t obra, autoridade, editora, exemplar, numero, artigo;
};

std::int64_t Maximo(const std::string& tabela, const std::string& coluna) {
  return data::CountQuery("select max(" + coluna + ") from " + tabela);
}

}  // namespace

ResumoGerador GeraCatalogo(const OpcoesGerador& o, const std::function<void(std::int64_t)>& progresso) {
  Sorteio s(o.semente);
  const Fontes f;
  ResumoGerador r;
  // Each counter starts one above the highest code already stored, so a second run adds rows after
  // the first.
  Codigos prox{Maximo("Obras", "Codigo") + 1, Maximo("Autoridades", "Codigo") + 1, Maximo("Editoras", "Codigo") + 1,
               Maximo("Exemplar", "CodEx") + 1, Maximo("Numeros", "Codigo") + 1, Maximo("artigos", "Codigo") + 1};
  // Persons scale with the works, a third of them, held between 50 and 300000: 1000 works give 333
  // persons, and 90 works give 50.
  const std::int64_t nPessoas = std::clamp<std::int64_t>(o.obras / 3, 50, 300000);

  // The last argument is the rows per insert statement; tables with long texts send fewer rows per
  // statement, and the rest use the default of 100.
  LoteInsercao obras("Obras", "Codigo, Titulo, Subtitulo, Tipo, ISBN, Editora, Idioma, Ent_Princ, Edicao, "
                              "Ano_Inicio, Classificacao, Abstract, Data_Cadastro, Sigiloso, Externo", 50);
  LoteInsercao marcs("marc_obra", "Obra, Marc", 20);
  LoteInsercao autoridades("Autoridades", "Codigo, Descricao, Tipo, Remissiva, Autorizado");
  LoteInsercao autVer("Aut_Ver", "Autoridade, Remissiva");
  LoteInsercao editoras("Editoras", "Codigo, Descricao, Remissiva, Cidade");
  LoteInsercao editorasVer("Editoras_Ver", "Editora, Remissiva");
  LoteInsercao autObra("aut_obra", "Obra, Autoridade, Tipo, Sequencial, Secundario, Funcao");
  LoteInsercao autobra("Autobra", "Obra, Autoridade, Tipo, Sequencial, Secundario, Funcao");
  LoteInsercao assobra("Assobra", "Obra, Autoridade, Sequencial");
  LoteInsercao thObra("th_obra", "Obra, Autoridade, Sequencial");
  LoteInsercao exemplares("Exemplar", "CodEx, Codigo, Obra, Biblioteca, BibAtual, Localizacao, Emprestavel, "
                                      "Reservado, Retido, Tipo, Volume, Numero, Ano");
  LoteInsercao numeros("Numeros", "Codigo, Obra, Ano, Volume, Numero, Descricao");
  LoteInsercao artigos("artigos", "Codigo, Numero, Titulo, Resumo", 50);
  LoteInsercao autArt("aut_art", "Artigo, Autoridade, Tipo, Sequencial");
  LoteInsercao autart("Autart", "Artigo, Autoridade, Tipo, Sequencial, Funcao");
  LoteInsercao assart("Assart", "Artigo, Autoridade, Sequencial");
  LoteInsercao thArt("th_art", "Artigo, Autoridade, Sequencial");
  std::vector<LoteInsercao*> todos = {&obras,  &marcs,      &autoridades, &autVer,  &editoras, &editorasVer,
                                      &autObra, &autobra,   &assobra,     &thObra,  &exemplares, &numeros,
                                      &artigos, &autArt,    &autart,      &assart,  &thArt};
  auto transacao = std::make_unique<data::Transacao>();
  // Flushes every batch into the current transaction, commits it, and opens a fresh one, so
  // `transacao` always points to an open transaction.
  auto commit = [&] {
    for (LoteInsercao* l : todos) l->Descarrega(*transacao);
    transacao->Commit();
    transacao = std::make_unique<data::Transacao>();
  };
  auto linha = [&](LoteInsercao& l, const std::vector<std::string>& v) { l.Linha(*transacao, v); };

  // Libraries that items go to.
  for (int b = 1; b <= o.bibliotecas; ++b) {
    // Existing libraries are skipped, so repeated runs do not insert them twice.
    if (data::CountQuery("select count(*) from Bibliotecas where Codigo = " + Num(b)) > 0) continue;
    transacao->ExecSQL("insert into Bibliotecas (Codigo, Nome, Dta_Nome, Ativo, Zefira) values (" + Num(b) + ", " +
                       Txt("Setorial " + Num(b)) + ", " + Txt("Biblioteca Setorial " + Num(b)) + ", 1, 1)");
  }

  // Publishers, every third with a variant name that points to it.
  std::vector<std::int64_t> codEditora;
  std::vector<std::string> nomeEditora;
  for (size_t i = 0; i < NomesEditoras().size(); ++i) {
    const std::int64_t cod = prox.editora++;
    codEditora.push_back(cod);
    nomeEditora.push_back(NomesEditoras()[i]);
    linha(editoras, {Num(cod), Txt(NomesEditoras()[i]), "0", Num(static_cast<std::int64_t>(i % Cidades().size()) + 1)});
    // Every third publisher, i = 0, 3, 6..., gets a variant row with Remissiva 1 and no city,
    // linked to the main one through Editoras_Ver.
    if (i % 3 == 0) {
      const std::int64_t var = prox.editora++;
      linha(editoras, {Num(var), Txt("Editora " + NomesEditoras()[i] + " Ltda."), Num(1), kNulo});
      linha(editorasVer, {Num(cod), Num(var)});
    }
  }
  const Zipf zipfEditora(codEditora.size(), 1.0);

  // Authorities: persons (a tenth with a see-reference in direct order),
  // corporate bodies, subjects and subject strings with a subdivision.
  auto autoridade = [&](const std::string& descricao, int tipo, bool comRemissiva, const std::string& variante) {
    const std::int64_t cod = prox.autoridade++;
    linha(autoridades, {Num(cod), Txt(descricao), Num(tipo), "0", "1"});
    if (comRemissiva) {
      const std::int64_t ver = prox.autoridade++;
      linha(autoridades, {Num(ver), Txt(variante), Num(tipo), "1", "0"});
      linha(autVer, {Num(cod), Num(ver)});
    }
    return cod;
  };
  std::vector<std::int64_t> pessoas, entidades, assuntos;
  std::vector<std::string> nomesPessoas, nomesAssuntos;
  for (std::int64_t i = 0; i < nPessoas; ++i) {
    const std::string nome = NomePessoa(i);
    // Persons with i % 10 == 3 get a see-reference in direct order.
    pessoas.push_back(autoridade(nome, kTipoPessoa, i % 10 == 3, OrdemDireta(nome)));
    nomesPessoas.push_back(nome);
  }
  for (const std::string& nome : Instituicoes()) entidades.push_back(autoridade(nome, kTipoEntidade, false, ""));
  for (size_t i = 0; i < Assuntos().size(); ++i) {
    const std::string& a = Assuntos()[i];
    assuntos.push_back(autoridade(a, kTipoAssunto, i % 5 == 0, a + " (Aspectos gerais)"));
    nomesAssuntos.push_back(a);
  }
  // These totals count see-reference and variant rows as well as the authorised ones.
  r.autoridades = autoridades.Total();
  r.editoras = editoras.Total();
  const Zipf zipfPessoa(pessoas.size(), 0.8), zipfAssunto(assuntos.size(), 1.0), zipfEntidade(entidades.size(), 1.0);
  // Commits the authorities and publishers before any work refers to them.
  commit();

  r.primeiraObra = prox.obra;
  for (std::int64_t n = 0; n < o.obras; ++n) {
    const std::int64_t obra = prox.obra++;
    // Periodicals have type 0; other works are type 2 with 3% chance, otherwise type 1.
    const bool periodico = s.Chance(o.fracaoPeriodicos);
    const int tipo = periodico ? 0 : (s.Chance(0.03) ? 2 : 1);
    const std::string titulo = Capitaliza(Frase(s, f, s.Entre(2, 6)));
    const std::string subtitulo = s.Chance(0.5) ? Frase(s, f, s.Entre(1, 4)) : "";
    const size_t iEditora = zipfEditora.Escolhe(s);
    const int ano = 1950 + static_cast<int>(s.Ate(76));
    const std::string cidade = f.cidade.Escolhe(s);
    // The ISBN comes from the code: work 123456 gives "978-85-" + (10000 + 123456 % 90000 = 43456)
    // + "-" + 6.
    const std::string isbn = "978-85-" + Num(10000 + obra % 90000) + "-" + Num(obra % 10);
    const std::string resumo = s.Chance(0.4) ? Texto(s, f, s.Entre(30, 150)) : "";
    const std::string edicao = s.Chance(0.3) ? Num(s.Entre(2, 9)) + ". ed." : "";

    RegistroMarc m(periodico ? "00000nas a2200000 a 4500" : "00000nam a2200000 a 4500");
    m.Controle("001", Num(obra));
    m.Controle("008", "000101s" + Num(ano) + "    bl            000 0 por d");
    if (!periodico) m.Campo("020", {{"a", isbn}});
    std::vector<std::pair<std::int64_t, int>> autores;  // authority, type
    std::string responsabilidade;
    // A monograph gets a personal main entry with 85% chance. Failing that, and for every
    // periodical, a corporate entry is drawn with 50% chance. The order of these draws, like every
    // other, fixes what the same seed produces, so reordering them changes all later rows.
    if (!periodico && s.Chance(0.85)) {
      const size_t p = zipfPessoa.Escolhe(s);
      autores.push_back({pessoas[p], kTipoPessoa});
      m.Campo("100", {{"a", nomesPessoas[p], Num(pessoas[p])}}, "1");
      responsabilidade = OrdemDireta(nomesPessoas[p]);
    } else if (s.Chance(0.5)) {
      const size_t e = zipfEntidade.Escolhe(s);
      autores.push_back({entidades[e], kTipoEntidade});
      m.Campo("110", {{"a", Instituicoes()[e], Num(entidades[e])}}, "2");
      responsabilidade = Instituicoes()[e];
    }
    std::vector<Subcampo> c245 = {{"a", titulo}};
    if (!subtitulo.empty()) c245.push_back({"b", subtitulo});
    if (!responsabilidade.empty()) c245.push_back({"c", responsabilidade});
    m.Campo("245", c245, "1", "0");
    if (!edicao.empty()) m.Campo("250", {{"a", edicao}});
    m.Campo("260", {{"a", cidade}, {"b", nomeEditora[iEditora], Num(codEditora[iEditora])}, {"c", Num(ano)}});
    m.Campo("300", {{"a", Num(s.Entre(40, 900)) + " p."}, {"c", Num(s.Entre(14, 30)) + " cm"}});
    if (s.Chance(0.3)) m.Campo("440", {{"a", f.serie.Escolhe(s)}, {"v", Num(s.Entre(1, 60))}});
    if (s.Chance(0.5)) m.Campo("500", {{"a", s.Chance(0.5) ? "Inclui bibliografia e índice." : Texto(s, f, s.Entre(5, 25))}});
    if (!resumo.empty()) m.Campo("520", {{"a", resumo}});
    const int nAssuntos = s.Entre(1, 3);
    std::vector<std::int64_t> assuntosObra;
    for (int k = 0; k < nAssuntos; ++k) {
      const size_t a = zipfAssunto.Escolhe(s);
      // A subject drawn twice is skipped, so a work may end up with fewer subjects than
      // `nAssuntos`.
      if (std::find(assuntosObra.begin(), assuntosObra.end(), assuntos[a]) != assuntosObra.end()) continue;
      assuntosObra.push_back(assuntos[a]);
      std::vector<Subcampo> c650 = {{"a", nomesAssuntos[a], Num(assuntos[a])}};
      if (s.Chance(0.4)) c650.push_back({"x", f.subdivisao.Escolhe(s)});
      m.Campo("650", c650, "", "4");
    }
    const int nCoautores = !periodico && s.Chance(0.3) ? s.Entre(1, 3) : 0;
    for (int k = 0; k < nCoautores; ++k) {
      const size_t p = zipfPessoa.Escolhe(s);
      autores.push_back({pessoas[p], kTipoPessoa});
      m.Campo("700", {{"a", nomesPessoas[p], Num(pessoas[p])}}, "1");
    }

    // Ent_Princ is the first author's code, or "0" when there is none. The classification comes
    // from the code (work 123456 gives "256.56"), and the registration date from obra % 9 and obra
    // % 10.
    linha(obras, {Num(obra), Txt(titulo), Txt(subtitulo), Num(tipo), periodico ? kNulo : Txt(isbn),
                  Num(codEditora[iEditora]), "1", autores.empty() ? "0" : Num(autores[0].first), Txt(edicao),
                  Txt(Num(ano)), Txt(Num(100 + obra % 900) + "." + Num(obra % 100)), resumo.empty() ? kNulo : Txt(resumo),
                  Txt("2024-0" + Num(1 + obra % 9) + "-1" + Num(obra % 10) + " 10:00:00"), "0", "0"});
    linha(marcs, {Num(obra), Txt(m.Texto())});
    // aut_obra and Autobra get identical rows; the first author is marked primary (Secundario 0)
    // and the rest secondary, numbered from 1.
    for (size_t k = 0; k < autores.size(); ++k) {
      const std::vector<std::string> v = {Num(obra), Num(autores[k].first), Num(autores[k].second), Num(k + 1),
                                          k ? "1" : "0", "1"};
      linha(autObra, v);
      linha(autobra, v);
    }
    for (size_t k = 0; k < assuntosObra.size(); ++k) linha(assobra, {Num(obra), Num(assuntosObra[k]), Num(k + 1)});
    if (!assuntosObra.empty() && s.Chance(0.25)) linha(thObra, {Num(obra), Num(assuntosObra[0]), "1"});

    // Each item is placed in one library drawn from 1..bibliotecas, which is used for home,
    // current and location alike; 90% are loanable, and items of periodicals get type 2.
    auto exemplar = [&](const std::string& volume, const std::string& numero, const std::string& anoEx) {
      const std::int64_t codex = prox.exemplar++;
      const int bib = s.Entre(1, o.bibliotecas);
      linha(exemplares, {Num(codex), Txt("EX" + Num(codex)), Num(obra), Num(bib), Num(bib), Num(bib),
                         s.Chance(0.9) ? "1" : "0", "0", "0", Num(tipo == 0 ? 2 : 1), Txt(volume), Txt(numero),
                         Txt(anoEx)});
    };
    if (periodico) {
      const int nNumeros = s.Entre(4, 12);
      for (int k = 0; k < nNumeros; ++k) {
        const std::int64_t numero = prox.numero++;
        // Issues run four to a volume: k = 5 gives year ano + 1, volume 2 and number 2.
        const std::string anoN = Num(ano + k / 4), vol = Num(1 + k / 4), num = Num(1 + k % 4);
        linha(numeros, {Num(numero), Num(obra), Txt(anoN), Txt(vol), Txt(num), Txt("v. " + vol + ", n. " + num)});
        exemplar(vol, num, anoN);
        ++r.numeros;
        const int nArtigos = s.Entre(3, 8);
        for (int a = 0; a < nArtigos; ++a) {
          const std::int64_t artigo = prox.artigo++;
          linha(artigos, {Num(artigo), Num(numero), Txt(Capitaliza(Frase(s, f, s.Entre(3, 8)))),
                          s.Chance(0.7) ? Txt(Texto(s, f, s.Entre(40, 200))) : kNulo});
          const int nAut = s.Entre(1, 3);
          for (int k2 = 0; k2 < nAut; ++k2) {
            const size_t p = zipfPessoa.Escolhe(s);
            linha(autArt, {Num(artigo), Num(pessoas[p]), Num(kTipoPessoa), Num(k2 + 1)});
            linha(autart, {Num(artigo), Num(pessoas[p]), Num(kTipoPessoa), Num(k2 + 1), "1"});
          }
          const size_t a1 = zipfAssunto.Escolhe(s);
          linha(assart, {Num(artigo), Num(assuntos[a1]), "1"});
          if (s.Chance(0.5)) linha(thArt, {Num(artigo), Num(assuntos[a1]), "1"});
          ++r.artigos;
        }
      }
    } else {
      const int nEx = s.Entre(1, 4);
      for (int k = 0; k < nEx; ++k) exemplar("", "", Num(ano));
    }
    ++r.obras;
    // Commits every `obrasPorTransacao` works and reports progress only then.
    if (r.obras % o.obrasPorTransacao == 0) {
      commit();
      if (progresso) progresso(r.obras);
    }
  }
  r.exemplares = exemplares.Total();
  r.ultimaObra = prox.obra - 1;
  // Counters of the codes the desktop clients hand out next.
  transacao->ExecSQL("update proxcod set Obras = " + Num(prox.obra) + ", Autoridades = " + Num(prox.autoridade) +
                     ", Editoras = " + Num(prox.editora) + ", Exemplar = " + Num(prox.exemplar) +
                     ", Numeros = " + Num(prox.numero) + ", Artigos = " + Num(prox.artigo));
  commit();
  // Ends the fresh transaction that the commit lambda opened; nothing is written in it.
  transacao->Rollback();
  // Reports the final total even when it is not a multiple of the commit interval.
  if (progresso) progresso(r.obras);
  return r;
}

}  // namespace kalmoro::gerador
