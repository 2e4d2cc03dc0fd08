/*
 * Reproduces the dictionary procedures Inclui_Dic and Exclui_Palavras as plain statements on one
 * connection. ExecutaRotinaLocal recognises the name and LeArgumentos unpacks the eleven bound
 * values into a Chamada. EmUnidade then runs IncluiDic or ExcluiPalavras so that all of their
 * writes land or none do. Each of the nine comma lists is split by PalavrasDaLista and handled as
 * kind 1..9, and the kind selects which Dic_Obra flag column is set.
 */
#include "data/rotinas_dicionario.h"

#include <strings.h>

#include <set>

#include "data/erro_banco.h"

namespace kalmoro::data {
namespace {

// The eight Dic_Obra flags in kind order 2..9; kind 1 sets none.
const char* const kFlags[] = {"Titulo", "Assunto", "Autor", "Editora", "Serie", "ISBN", "Idioma", "Resumo"};

// Example: tipo 3 with alias "" gives " and Titulo = 0 and Assunto = 1 and Autor = 0 ..." through
// Resumo, while tipo 1 sets all eight to 0.
std::string CondicaoFlags(int tipo, const std::string& alias) {
  std::string c;
  for (int i = 0; i < 8; ++i) {
    c += " and " + alias + kFlags[i] + (i + 2 == tipo ? " = 1" : " = 0");
  }
  return c;
}

// Runs `corpo` as one unit: a savepoint inside an open transaction, else a
// transaction of its own.
template <typename F>
void EmUnidade(Connection& c, F corpo) {
  // Inside an open transaction a savepoint is used, because SQLite does not nest BEGIN. The
  // savepoint name is the same at every level.
  const bool dentro = c.InTransaction();
  if (dentro) {
    c.ExecuteScript("SAVEPOINT kalmoro_rotina");
  } else {
    c.Begin();
  }
  try {
    corpo();
  } catch (...) {
    // Cleanup errors are swallowed so the caller sees the body's error, not the rollback's.
    try {
      if (dentro) {
        c.ExecuteScript("ROLLBACK TO kalmoro_rotina; RELEASE kalmoro_rotina");
      } else {
        c.Rollback();
      }
    } catch (...) {
    }
    throw;
  }
  if (dentro) {
    c.ExecuteScript("RELEASE kalmoro_rotina");
  } else {
    c.Commit();
  }
}

struct Chamada {
  Value obra;
  std::vector<std::string> listas;  // nine comma texts
  Value artigo;                     // null for the work itself
};

Chamada LeArgumentos(const std::string& nome, const Params& a) {
  // Value 0 is the work, values 1..9 are the nine lists in kind order and value 10 is the article;
  // any other count is an error.
  if (a.size() != 11) {
    throw EDatabaseError(nome + ": esperados 11 argumentos, recebidos " + std::to_string(a.size()));
  }
  Chamada c;
  c.obra = Value::Integer(a[0].value.AsInteger());
  for (int i = 1; i <= 9; ++i) c.listas.push_back(a[i].value.AsText());
  const std::int64_t artigo = a[10].value.AsInteger();
  // Article 0 means the work itself and is kept as null, which switches the SQL to "Artigo is
  // null".
  if (artigo != 0) c.artigo = Value::Integer(artigo);
  return c;
}

// Null needs "is null", since "Artigo = :artigo" with a null value matches no row.
std::string CondicaoArtigo(const Chamada& c, const std::string& alias) {
  return c.artigo.IsNull() ? " and " + alias + "Artigo is null" : " and " + alias + "Artigo = :artigo";
}

void IncluiDic(Connection& conexao, const Chamada& c) {
  for (int tipo = 1; tipo <= 9; ++tipo) {
    // Duplicates inside one list are skipped; the same word in two lists is still handled once for
    // each kind.
    std::set<std::string> vistas;
    for (const std::string& palavra : PalavrasDaLista(c.listas[tipo - 1])) {
      if (!vistas.insert(palavra).second) continue;
      const Value w = Value::Text(palavra);
      // "insert or ignore" leaves an existing word alone, so the following select returns its code
      // either way.
      conexao.Execute("insert or ignore into dicionario (Palavra) values (:w)", {{"w", w}});
      const Result r = conexao.Execute("select Codigo from dicionario where Palavra = :w", {{"w", w}});
      if (r.rows.empty()) continue;
      const Value cod = r.rows[0][0];
      Params p = {{"cod", cod}, {"obra", c.obra}};
      if (!c.artigo.IsNull()) p.push_back({"artigo", c.artigo});
      const Result existe =
          conexao.Execute("select count(*) from Dic_Obra where Dicionario = :cod and Obra = :obra" +
                              CondicaoArtigo(c, "") + CondicaoFlags(tipo, ""),
                          p);
      // A link with the same work, article and flag pattern already exists, so no second one is
      // written.
      if (existe.rows[0][0].AsInteger() > 0) continue;
      std::string colunas = "Dicionario, Obra, Artigo", valores = ":cod, :obra, ";
      valores += c.artigo.IsNull() ? "null" : ":artigo";
      for (int i = 0; i < 8; ++i) {
        colunas += std::string(", ") + kFlags[i];
        valores += i + 2 == tipo ? ", 1" : ", 0";
      }
      // :artigo is bound only when the SQL uses it, because OrderParams rejects a bound name that
      // the statement lacks.
      conexao.Execute("insert into Dic_Obra (" + colunas + ") values (" + valores + ")", p);
    }
  }
}

void ExcluiPalavras(Connection& conexao, const Chamada& c) {
  for (int tipo = 1; tipo <= 9; ++tipo) {
    for (const std::string& palavra : PalavrasDaLista(c.listas[tipo - 1])) {
      Params p = {{"w", Value::Text(palavra)}, {"obra", c.obra}};
      if (!c.artigo.IsNull()) p.push_back({"artigo", c.artigo});
      // Only links whose flags match this kind exactly are removed; the dictionary row of the word
      // itself stays.
      conexao.Execute(
          "delete from Dic_Obra where Obra = :obra and Dicionario in "
          "(select Codigo from dicionario where Palavra = :w)" +
              CondicaoArtigo(c, "") + CondicaoFlags(tipo, ""),
          p);
    }
  }
}

}  // namespace

// Example: a,"b ""c""",,d gives a, b "c" and d. Doubled quotes become one, empty fields are
// dropped, and anything after a closing quote up to the next comma is ignored.
std::vector<std::string> PalavrasDaLista(std::string_view lista) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < lista.size()) {
    std::string w;
    if (lista[i] == '"') {
      ++i;
      while (i < lista.size()) {
        if (lista[i] == '"') {
          if (i + 1 < lista.size() && lista[i + 1] == '"') {
            w += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        w += lista[i++];
      }
      while (i < lista.size() && lista[i] != ',') ++i;
    } else {
      while (i < lista.size() && lista[i] != ',') w += lista[i++];
    }
    if (!w.empty()) out.push_back(std::move(w));
    ++i;  // the comma
  }
  return out;
}

bool ExecutaRotinaLocal(Connection& conexao, const std::string& nome, const Params& argumentos) {
  // Names match ignoring letter case; any other name returns false with nothing run.
  const bool inclui = strcasecmp(nome.c_str(), "Inclui_Dic") == 0;
  const bool exclui = strcasecmp(nome.c_str(), "Exclui_Palavras") == 0;
  if (!inclui && !exclui) return false;
  const Chamada c = LeArgumentos(nome, argumentos);
  EmUnidade(conexao, [&] { inclui ? IncluiDic(conexao, c) : ExcluiPalavras(conexao, c); });
  return true;
}

}  // namespace kalmoro::data
