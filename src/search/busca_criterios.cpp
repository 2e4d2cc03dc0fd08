// TDicionario: the search by the TCmpVorn criteria (classification, item,
// notes, abstract, optional item fields, registration dates, years,
// material and language).
#include <exception>

#include "data/dialect.h"
#include "data/query.h"
#include "data/tdatetime.h"
#include "data/texto.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"

namespace kalmoro::search {
namespace {

// A registration date: dates are written ISO in SQL on both engines, so a
// text that reads as a date is written so; any other text goes as sent.
std::string LiteralData(const std::string& texto) {
  // d is read only when LeDataHora accepts the text; otherwise the text goes into the SQL as a
  // quoted string, unchanged.
  data::TDateTime d = 0;
  if (data::LeDataHora(texto, d)) return data::DataSQL(d);
  return data::Aspas(texto);
}

}  // namespace

// Copies the criteria and trims every text in them; iMaterial is kept as given. SQLCriterios and
// MontaBusca read criterios_, so this must run first.
void TDicionario::GuardaCriterios(const CriteriosBusca& c) {
  criterios_ = c;
  for (std::string* s : {&criterios_.sClassificacao, &criterios_.sTombo, &criterios_.sNotas, &criterios_.sResumo,
                         &criterios_.sCmpOpcEx, &criterios_.sTblOpcEx, &criterios_.sDataIni, &criterios_.sDataFim,
                         &criterios_.opSQL, &criterios_.opSubSQL, &criterios_.sAnoIni, &criterios_.sAnoFim,
                         &criterios_.sIdioma}) {
    *s = Aparado(*s);
  }
}

std::string TDicionario::SQLCriterios(bool filtros) const {
  const CriteriosBusca& c = criterios_;
  std::string principal, chave;
  // Only one main criterion is used: the first non-empty one in the order classification, notes,
  // abstract, item code, optional item field, location; the rest are ignored. chave is the column
  // of that query that holds the work code, used to narrow it by the dates.
  if (!c.sClassificacao.empty()) {
    principal = "Select Codigo from obras where " + data::CondContem("Classificacao", c.sClassificacao);
    chave = "Codigo";
  } else if (!c.sNotas.empty()) {
    principal = "Select Codigo from obras where " + data::CondContem("Notas", c.sNotas);
    chave = "Codigo";
  } else if (!c.sResumo.empty()) {
    principal = "Select Codigo from obras where " + data::CondContem("Abstract", c.sResumo);
    chave = "Codigo";
  } else if (!c.sTombo.empty()) {
    principal = "Select Obra from Exemplar where " + data::CondIgual("Codigo", c.sTombo);
    chave = "Obra";
  } else if (!c.sCmpOpcEx.empty()) {
    principal = "Select Obra from Exemplar where " + data::CondContem("cast(Ex_cmp1 as varchar(100))", c.sCmpOpcEx);
    chave = "Obra";
  } else if (!c.sTblOpcEx.empty()) {
    principal = "Select Obra from Exemplar where Localizacao in (SELECT Codigo FROM Local WHERE " +
                data::CondContem("Descricao", c.sTblOpcEx) + ")";
    chave = "Obra";
  }

  std::string datas;
  // With both dates BETWEEN includes both ends; with one, the range is open on the other side.
  if (!c.sDataIni.empty() && !c.sDataFim.empty()) {
    datas = "Select Codigo from Obras where Data_Cadastro BETWEEN " + LiteralData(c.sDataIni) + " AND " +
            LiteralData(c.sDataFim);
  } else if (!c.sDataIni.empty()) {
    datas = "Select Codigo from Obras where Data_Cadastro >= " + LiteralData(c.sDataIni);
  } else if (!c.sDataFim.empty()) {
    datas = "Select Codigo from Obras where Data_Cadastro <= " + LiteralData(c.sDataFim);
  }

  std::string sql;
  if (!principal.empty() && !datas.empty()) {
    // opSubSQL "OR" (any letter case) joins both code sets by UNION; any other value, empty too,
    // narrows the main query. Example: sTombo "12", sDataIni set, opSubSQL "and" gives "Select
    // Obra from Exemplar where ... AND Obra in (Select Codigo from Obras where Data_Cadastro >=
    // ...)".
    sql = data::MaiusculasAscii(c.opSubSQL) == "OR" ? principal + " UNION " + datas
                                         : principal + " AND " + chave + " in (" + datas + ")";
  } else {
    sql = principal.empty() ? datas : principal;
  }
  // Years, material and language only narrow a main or date criterion: with neither, the result is
  // empty even if they are set.
  if (!filtros || sql.empty()) return sql;

  // Wrapped so that the filters below test the works, whatever table the inner query read.
  sql = "Select Codigo from Obras where codigo in (" + sql + ")";
  if (!c.sAnoIni.empty() && !c.sAnoFim.empty()) {
    // Years are compared with Ano_Inicio as quoted texts.
    sql += " and (Ano_Inicio >= " + data::Aspas(c.sAnoIni) + " AND " + " Ano_Inicio <=" + data::Aspas(c.sAnoFim) + ")";
  } else if (!c.sAnoIni.empty()) {
    sql += " and Ano_Inicio >= " + data::Aspas(c.sAnoIni);
  } else if (!c.sAnoFim.empty()) {
    sql += " and Ano_Inicio <= " + data::Aspas(c.sAnoFim);
  }
  if (c.iMaterial > 0) sql += " and Midia = " + std::to_string(c.iMaterial);
  if (!c.sIdioma.empty()) {
    sql += " and Idioma in (Select codigo from Idiomas where " + data::CondContem("descricao", c.sIdioma) + ")";
  }
  // Null flags count as 0, so works without them stay in. There is no switch for confidential
  // works here: they are always left out.
  sql += " and (coalesce(Tipo, 0) <> 2)  and (coalesce(Tipo, 0) <> 10)  and (coalesce(Tipo, 0) <> 11)  and "
         "(coalesce(Sigiloso, 0) <> 1)  and (coalesce(Externo, 0) <> 1) ";
  return sql;
}

// marca is the count of tables made before this call, so that a failure drops only the ones this
// call made.
int TDicionario::ExecutaBuscaEspecifica(std::string& tabela, std::string& msg) {
  msg.clear();
  const size_t marca = tabelasCriadas_.size();
  try {
    tabela = PreparaTabelaTmp(tabela, false);
  } catch (const std::exception&) {
    DescartaCriadasDesde(marca);
    tabela.clear();
  }
  // An empty name is the failure mark, also when PreparaTabelaTmp itself returns one.
  if (tabela.empty()) {
    msg = "ERRO";
    return 0;
  }
  // A failure in building or filling the criteria keeps the table: the caller still gets its name
  // and its count, with msg "ERRO".
  try {
    const std::string criterios = SQLCriterios(true);
    if (criterios.empty()) {
      msg = "ERRO";
    } else {
      data::InsereConsulta(tabela, "Codigo", criterios);
    }
  } catch (const std::exception&) {
    msg = "ERRO";
  }
  // Only a failing count drops the tables and lets the error out; the name is cleared so that the
  // caller holds no dropped table.
  try {
    return data::CountQuery("Select Count(*) from " + tabela);
  } catch (...) {
    DescartaCriadasDesde(marca);
    tabela.clear();
    throw;
  }
}

}  // namespace kalmoro::search
