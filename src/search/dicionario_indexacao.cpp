// TDicionario: gathering the words of works and articles and writing them
// through "Inclui_Dic" and "Exclui_Palavras".
#include <exception>
#include <memory>
#include <optional>

#include <pugixml.hpp>

#include "data/database.h"
#include "data/dialect.h"
#include "data/log_erro.h"
#include "data/query_aux.h"
#include "data/transacao.h"
#include "search/dicionario.h"

namespace kalmoro::search {
namespace {

constexpr int kTipoAssunto = 150;

// The kind of an authority heading linked to an article.
int TipoAutorArtigo(int tipoAutoridade) { return tipoAutoridade == kTipoAssunto ? kCampoAssunto : kCampoAutor; }

// The kind of a thesaurus term or see-reference.
int TipoAutoridade(int tipoAutoridade) {
  if (tipoAutoridade == kTipoAssunto) return kCampoAssunto;
  if (tipoAutoridade == 100 || tipoAutoridade == 110) return kCampoAutor;
  return kCampoGeral;
}

// The display form of authority `a` (alias) as the database gives it.
std::string DescricaoAutoridade(const std::string& a) {
  return data::RotinaBanco("FC_Aut_Desc") + "(" + a + ".Codigo, 1, " + a + ".Descricao, " + a + ".Tipo)";
}

bool EhBranco(const std::string& texto) {
  for (char c : texto) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

void LogArtigo(const std::string& mensagem, int artigo) {
  try {
    data::LogErro("Reindexação de Artigos", mensagem + "\r\n" + "Código do Artigo: " + std::to_string(artigo),
                  "LogError.txt", "Rotina/Tabela: ", "Erro: ");
  } catch (...) {
    // The walk goes on even when the log cannot be written.
  }
}

}  // namespace

void TDicionario::ChamaRotina(const std::string& nome, int obra, const ListasPalavras& listas, int artigo) {
  std::vector<data::ArgumentoProc> argumentos;
  argumentos.reserve(11);
  argumentos.push_back(data::ArgInteiro(obra));
  for (const ListaPalavras& l : listas) argumentos.push_back(data::ArgTexto(l.TextoVirgulas()));
  argumentos.push_back(data::ArgInteiro(artigo));
  if (transacao_) {
    transacao_->ExecProc(nome, argumentos);
  } else {
    data::ExecProc(nome, argumentos);
  }
}

bool TDicionario::LePalavrasMarc(const std::string& xml) {
  LimpaListas();
  if (EhBranco(xml)) return true;
  const TabelaRoteamentoMarc& rotas = rotas_ ? *rotas_ : TabelaRoteamentoMarc::Instancia();
  try {
    // The stored text is UTF-8 in memory whatever its declaration names.
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
    // pugixml accepts several top-level elements; a document has one.
    int raizes = 0;
    for (const pugi::xml_node no : doc.children()) raizes += no.type() == pugi::node_element;
    const pugi::xml_node raiz = doc.document_element();
    if (!raiz || raizes != 1) return false;
    for (const pugi::xml_node campo : raiz.children("DF")) {
      const std::string_view tag = campo.attribute("T").value();
      if (!rotas.TemTag(tag)) continue;
      for (const pugi::xml_node subcampo : campo.children()) {
        if (subcampo.type() != pugi::node_element) continue;
        const int tipo = rotas.Tipo(tag, subcampo.attribute("S").value());
        if (tipo != 0) ExtraiPalavras(subcampo.child_value(), tipo);
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool TDicionario::LePalavrasArtigo(int artigo) {
  LimpaListas();
  const std::string cod = std::to_string(artigo);
  data::TQueryAux q;
  q.OpenQuery("select" + data::Hint() + "Titulo, Resumo from artigos" + data::NoLock() + " where Codigo = " + cod);
  if (q.IsEmpty()) return false;
  ExtraiPalavras(q.AsString("Titulo"), kCampoTitulo);
  ExtraiPalavras(q.AsString("Resumo"), kCampoResumo);

  // Authors and subjects of the article, then the thesaurus terms (taken as subjects).
  q.OpenQuery("select" + data::Hint() + DescricaoAutoridade("a") + " as Descricao, l.Tipo as Tipo, 0 as Grupo, " +
              "l.Sequencial as Seq from aut_art" + data::NoLock() +
              " l join Autoridades a on a.Codigo = l.Autoridade where l.Artigo = " + cod +
              " union all select " + DescricaoAutoridade("a") + ", " + std::to_string(kTipoAssunto) +
              ", 1, l.Sequencial from th_art l join Autoridades a on a.Codigo = l.Autoridade where l.Artigo = " +
              cod + " order by 3, 4");
  for (; !q.Eof(); q.Next()) ExtraiPalavras(q.AsString("Descricao"), TipoAutorArtigo(q.AsInteger("Tipo")));

  q.OpenQuery("select" + data::Hint() + DescricaoAutoridade("r") + " as Descricao, r.Tipo as Tipo from aut_ver" +
              data::NoLock() + " v join Autoridades r on r.Codigo = v.Remissiva where v.Autoridade in " +
              "(select Autoridade from aut_art where Artigo = " + cod +
              " union select Autoridade from th_art where Artigo = " + cod + ") order by r.Codigo");
  for (; !q.Eof(); q.Next()) ExtraiPalavras(q.AsString("Descricao"), TipoAutoridade(q.AsInteger("Tipo")));
  return true;
}

bool TDicionario::GravaPalavras(int obra, int artigo) {
  if (obra == 0) return false;
  ChamaRotina("Inclui_Dic", obra, listas_, artigo);
  return true;
}

bool TDicionario::IndexaObraXML(int obra, const std::string& xml) {
  // A text that does not parse would index only part of the record.
  if (!LePalavrasMarc(xml)) return false;
  return GravaPalavras(obra, 0);
}

bool TDicionario::AtualizaIndiceObra(int obra, int artigo, const std::string& xmlNovo,
                                     const std::string& xmlAnterior) {
  // A previous text that does not parse leaves only the words it did give to
  // withdraw; the new words are still all added, which is right either way.
  LePalavrasMarc(xmlAnterior);
  const ListasPalavras antigas = listas_;
  // A new text that does not parse would withdraw words the record still has.
  if (!LePalavrasMarc(xmlNovo)) return false;

  ListasPalavras retiradas;
  for (int k = 0; k < kTiposCampo; ++k) {
    ListaPalavras& novas = listas_[k];
    if (antigas[k] == novas) {
      novas.Limpa();
      continue;
    }
    for (const std::string& w : antigas[k].Palavras()) {
      if (!novas.Contem(w)) retiradas[k].Adiciona(w);
    }
    ListaPalavras acrescentadas;
    for (const std::string& w : novas.Palavras()) {
      if (!antigas[k].Contem(w)) acrescentadas.Adiciona(w);
    }
    novas = std::move(acrescentadas);
  }

  // Both calls or neither: a failure between them would leave the record
  // without its withdrawn words and without the new ones.
  std::optional<data::Transacao> propria;
  data::Transacao* const externa = transacao_;
  if (!externa) {
    propria.emplace();
    transacao_ = &*propria;
  }
  try {
    ChamaRotina("Exclui_Palavras", obra, retiradas, artigo);
    GravaPalavras(obra, artigo);
    if (propria) propria->Commit();
  } catch (...) {
    transacao_ = externa;
    throw;
  }
  transacao_ = externa;
  return true;
}

bool TDicionario::IndexaArtigo(int artigo) {
  const int obra = data::CountQuery("select" + data::Hint() + "n.Obra from artigos" + data::NoLock() +
                                    " a join Numeros n on n.Codigo = a.Numero where a.Codigo = " +
                                    std::to_string(artigo));
  LePalavrasArtigo(artigo);
  return GravaPalavras(obra, artigo);
}

bool TDicionario::ReindexaObra(int obra) {
  const std::string cod = std::to_string(obra);

  // 1. The MARC record; written also when empty.
  LimpaListas();
  const std::string marc =
      data::StringQuery("select" + data::Hint() + "Marc from marc_obra" + data::NoLock() + " where Obra = " + cod);
  const bool resultado = LePalavrasMarc(marc) && GravaPalavras(obra, 0);

  data::TQueryAux q;
  // 2. Thesaurus terms of the work, in their display form.
  LimpaListas();
  q.OpenQuery("select" + data::Hint() + DescricaoAutoridade("a") + " as Descricao, a.Tipo as Tipo from th_obra" +
              data::NoLock() + " l join Autoridades a on a.Codigo = l.Autoridade where l.Obra = " + cod +
              " order by l.Sequencial");
  for (; !q.Eof(); q.Next()) ExtraiPalavras(q.AsString("Descricao"), TipoAutoridade(q.AsInteger("Tipo")));
  if (!q.IsEmpty()) GravaPalavras(obra, 0);

  // 3. See-references of the work's authorities and thesaurus terms.
  LimpaListas();
  q.OpenQuery("select" + data::Hint() + "r.Descricao as Descricao, r.Tipo as Tipo from aut_ver" + data::NoLock() +
              " v join Autoridades r on r.Codigo = v.Remissiva where v.Autoridade in " +
              "(select Autoridade from aut_obra where Obra = " + cod +
              " union select Autoridade from th_obra where Obra = " + cod + ") order by r.Codigo");
  for (; !q.Eof(); q.Next()) ExtraiPalavras(q.AsString("Descricao"), TipoAutoridade(q.AsInteger("Tipo")));
  if (!q.IsEmpty()) GravaPalavras(obra, 0);

  // 4. Variant names of the work's publisher.
  LimpaListas();
  q.OpenQuery("select" + data::Hint() + "e.Descricao as Descricao from Editoras_Ver" + data::NoLock() +
              " v join Editoras e on e.Codigo = v.Remissiva join Obras o on o.Editora = v.Editora" +
              " where o.Codigo = " + cod + " order by e.Codigo");
  for (; !q.Eof(); q.Next()) ExtraiPalavras(q.AsString("Descricao"), kCampoEditora);
  if (!q.IsEmpty()) GravaPalavras(obra, 0);

  // 5. The articles of the work's issues, each on its own.
  LimpaListas();
  q.OpenQuery("select" + data::Hint() + "a.Codigo from artigos" + data::NoLock() +
              " a join Numeros n on n.Codigo = a.Numero where n.Obra = " + cod + " order by a.Codigo");
  for (; !q.Eof(); q.Next()) {
    const int artigo = q.AsInteger(0);
    // Inside a caller's transaction a failed statement must not take the
    // other articles (and works) with it.
    data::Connection* conexao = transacao_ ? &transacao_->conexao() : nullptr;
    try {
      if (conexao) conexao->ExecuteScript("SAVEPOINT kalmoro_artigo");
      IndexaArtigo(artigo);
      if (conexao) conexao->ExecuteScript("RELEASE SAVEPOINT kalmoro_artigo");
    } catch (const std::exception& e) {
      if (conexao) {
        try {
          conexao->ExecuteScript("ROLLBACK TO SAVEPOINT kalmoro_artigo; RELEASE SAVEPOINT kalmoro_artigo");
        } catch (...) {
        }
      }
      LogArtigo(e.what(), artigo);
    }
  }
  return resultado;
}

}  // namespace kalmoro::search
