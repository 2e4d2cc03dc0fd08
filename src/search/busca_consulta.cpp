// TDicionario: the field query over the dictionary and the combination of
// the positions of a search into one query.
//
// Positions combine left to right in the order they are written. PostgreSQL
// binds INTERSECT tighter than UNION and EXCEPT, so every step wraps what
// came before as a subquery: ((a op b) op c) reads the same on both engines.
#include "data/dialect.h"
#include "data/query_aux.h"
#include "data/texto.h"
#include "search/busca_erros.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"

namespace kalmoro::search {
namespace {

// The flag condition of a dictionary kind.
std::string CondicaoCampo(int tipo) {
  switch (tipo) {
    case 0: return "";
    case 2: return " and titulo = 1";
    case 3: return " and assunto = 1";
    case 4: return " and autor = 1";
    case 5: return " and editora = 1";
    case 6: return " and serie = 1";
    case 7: return " and isbn = 1";
    case 8: return " and idioma = 1";
    case 9: return " and resumo = 1";
    default:
      return " and titulo = 0 and assunto = 0 and autor = 0 and  editora = 0 and serie = 0 and isbn = 0 and "
             "idioma = 0 and  resumo = 0";
  }
}

std::string Conector(int operador) {
  switch (operador) {
    case kOpOu: return " union all ";
    case kOpNao: return " except ";
    default: return " intersect ";
  }
}

}  // namespace

std::string TDicionario::ConsultaCampo(const std::vector<std::string>& palavras,
                                       const std::vector<std::string>& frases, int modo, int tipo) {
  return ConsultaCampoSQL(palavras, frases, modo, tipo, false);
}

// `colunaArtigo`: select the articles themselves (the article pass) instead
// of the works, or in mode 2 the periodicals that hold them.
std::string TDicionario::ConsultaCampoSQL(const std::vector<std::string>& palavras,
                                          const std::vector<std::string>& frases, int modo, int tipo,
                                          bool colunaArtigo) {
  ++consultasCampo_;
  const std::string& H = data::Hint();
  const std::string& N = data::NoLock();
  const std::string C = (modo == kSoArtigos || colunaArtigo) ? "dicOb.artigo" : "dicOb.obra";

  std::string F = CondicaoCampo(tipo);
  // Articles only: also in the article pass of mode 0, so that the rows of
  // the works themselves (no article) never reach a NOT IN.
  if (modo == kSoArtigos || colunaArtigo) F += " and artigo > 0";
  if (modo == kSoObras) F += " and artigo is null";

  const std::string S = "select" + H + C + " from Dic_Obra dicOb " + N +
                        " join dicionario dic on dic.codigo = dicob.dicionario " + " where " + " ( dic.palavra ";

  std::vector<std::string> termos;
  // A word is a prefix: the dictionary word must begin with it.
  for (const std::string& w : palavras) {
    const std::string p = data::RemoveAcentos(w);
    if (p.empty()) continue;
    termos.push_back(S + " like " + data::Aspas(p + "%") + F + ")");
  }
  // The words of a phrase must be dictionary words exactly.
  std::vector<std::string> frasesNormais;
  for (const std::string& f : frases) {
    const std::string fn = data::RemoveAcentos(f);
    if (Aparado(fn).empty()) continue;
    frasesNormais.push_back(fn);
    for (const std::string& palavra : PalavrasDoTexto(fn)) {
      const std::string p = SemAspas(palavra);
      if (p.empty() || PalavraIgnorada(p)) continue;
      termos.push_back(S + " = " + data::Aspas(p) + F + ")");
    }
  }

  std::string Q;
  for (const std::string& t : termos) Q += (Q.empty() ? "" : " intersect ") + t;

  // The periodicals of the articles found, through their issues (the
  // dictionary rows of an article carry its periodical too, but reading them
  // by article walks every word of every article).
  if (modo == kSoArtigos && !colunaArtigo && !Q.empty()) {
    Q = "select" + H + "n.Obra from Artigos a join Numeros n on n.Codigo = a.Numero where a.Codigo in ( " + Q + ")";
  }

  // Exact phrases: the record's MARC text must hold each one as written
  // (accents and letter case aside). Only the works the dictionary already
  // chose are read, unless every word of the phrases was ignored.
  if (modo != kSoArtigos && !colunaArtigo && !frasesNormais.empty()) {
    std::string checa = "select" + H + "obra from marc_obra " + N + " where ";
    std::string conds = Q.empty() ? "" : "obra in (" + Q + ")";
    for (const std::string& f : frasesNormais) {
      conds += (conds.empty() ? "" : " and ") + data::CondContem("Marc", f);
    }
    Q = checa + conds;
  }
  return Q;
}

int TDicionario::BuscaLista(const std::vector<std::string>& palavras, const std::vector<std::string>& frases,
                            int modo, int tipo, int qtde, std::vector<std::string>& lista) {
  std::string sql = ConsultaCampo(palavras, frases, modo, tipo);
  if (sql.empty()) return 0;
  if (qtde > 0) sql += " limit " + std::to_string(qtde);
  data::TQueryAux q;
  q.OpenQuery(sql);
  int n = 0;
  for (; !q.Eof(); q.Next(), ++n) lista.push_back(std::to_string(q.AsInteger(0)));
  return n;
}

std::string TDicionario::MontaConsulta(const PedidoBusca& pedido, int modo, bool colunaArtigo, InfoConsulta& info) {
  if (pedido.numCampos > kPosicoesBusca) throw ErroIndiceLista(kPosicoesBusca);
  const std::string& H = data::Hint();
  const std::string& N = data::NoLock();
  const bool simples = pedido.tipoBusca == 0;
  // In the simple search NAO excludes every field: the outer test negates
  // the union of the positions, so a work that matches any field is out.
  info.nega = simples && pedido.operadores[0] == kOpNao;
  consultasCampo_ = 0;

  std::string consulta;
  int passo = 0;
  for (int i = 0; i < pedido.numCampos; ++i) {
    const int campo = pedido.campos[i];
    if (campo == kNuloCampo || (pedido.palavras[i].empty() && pedido.frases[i].empty())) continue;

    std::vector<std::string> W = EntradasVirgulas(SemAspas(pedido.palavras[i]));
    const std::vector<std::string> P = EntradasVirgulas(pedido.frases[i]);
    // Stop words go only when the field has other words: one stop word alone
    // is searched as sent.
    if (W.size() > 1) std::erase_if(W, [&](const std::string& w) { return PalavraIgnorada(w); });
    if (W.empty() && P.empty()) continue;

    int operador = simples ? pedido.operadores[0] : (i > 0 ? pedido.operadores[i - 1] : kOpE);
    if (info.nega) operador = kOpOu;

    std::string s;
    switch (campo) {
      case kPalavraChaveCampo: s = ConsultaCampoSQL(W, P, modo, 0, colunaArtigo); break;
      case kTituloCampo:
      case kAssuntoCampo:
      case kAutorCampo:
      case kEditoraCampo:
      case kSerieCampo: s = ConsultaCampoSQL(W, P, modo, campo, colunaArtigo); break;
      case kResumoCampo: s = ConsultaCampoSQL(W, P, modo, kCampoResumo, colunaArtigo); break;
      case kIsbnIssnCampo:
        s = "select" + H + "distinct obras.codigo as obra from obras where " +
            data::CondLike("isbn", pedido.palavras[i]);
        info.semArtigos = true;
        break;
      case kIdiomaCampo:
        s = "select" + H + "obras.codigo as obra from obras " + N + " join idiomas on" +
            " idiomas.codigo = obras.idioma where " + data::CondLike("idiomas.descricao", pedido.palavras[i]);
        info.semArtigos = true;
        break;
      case kDgmCampo: {
        s = "select" + H + "obras.codigo as obra from obras " + N + " where (";
        for (int k = 1; k <= 7; ++k) {
          // Opc_Cmp5 to 7 are numbers: compared as their text.
          const std::string coluna = "cast(Obras.Opc_Cmp" + std::to_string(k) + " as varchar(100))";
          s += (k > 1 ? " or " : "") + data::CondContem(coluna, pedido.palavras[i]);
        }
        s += ")";
        info.semArtigos = true;
        break;
      }
      default: continue;  // 9 (legislation) and unknown codes add nothing
    }
    if (s.empty()) continue;
    if ((campo == kPalavraChaveCampo || campo == kTituloCampo) && !P.empty()) info.frasesExatas = true;
    if (s.find("marc_obra") != std::string::npos) info.usaMarc = true;

    if (consulta.empty()) {
      consulta = s;
    } else {
      ++passo;
      consulta = "select * from (" + consulta + ") ca" + std::to_string(passo) + Conector(operador) +
                 "select * from (" + s + ") cb" + std::to_string(passo);
    }
  }
  return consulta;
}

}  // namespace kalmoro::search
