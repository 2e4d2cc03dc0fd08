/*
 * Holds the SQL dialect values in one global Dialeto that ConfiguraDialeto resets, and builds SQL
 * text from them. The condition builders wrap columns in the database function remove_acentos.
 * Date literals go through FormataDataHora with the dialect's patterns. ProximoCodigo builds one
 * UPDATE … RETURNING statement on proxcod and runs it either through the query layer or inside a
 * Transacao.
 */
#include "data/dialect.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "data/database.h"
#include "data/erro_banco.h"
#include "data/query.h"
#include "data/texto.h"
#include "data/transacao.h"

namespace kalmoro::data {
namespace {

// The defaults are the values for both supported engines, so resetting to Dialeto{} configures
// either one.
struct Dialeto {
  std::string noLock;
  std::string fmtData = "yyyy-mm-dd";
  std::string fmtDataHora = "yyyy-mm-dd hh:nn:ss";
  std::string hint = " ";
  std::string purge = " ";
  std::string tablespaceTemp;
};

Dialeto g_dialeto;

// Trims spaces only, not tabs: "  ab " gives "ab", and an all-blank string gives "".
std::string Aparado(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string ColunaDobrada(const std::string& coluna) {
  return "remove_acentos(trim(" + coluna + "))";
}

// Accepts only ASCII letters, digits and '_', with no leading digit. This keeps anything else out
// of the statement text that SqlProximoCodigo builds.
bool Identificador(const std::string& s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

}  // namespace

void ConfiguraDialeto(int indiceConexao) {
  // Kinds 0-2 and any other number throw before the dialect is touched.
  if (indiceConexao != kIndicePG && indiceConexao != kIndiceSQLite) {
    throw std::invalid_argument("Tipo de conexão " + std::to_string(indiceConexao) +
                                " não disponível neste servidor");
  }
  g_dialeto = Dialeto{};
}

const std::string& NoLock() {
  return g_dialeto.noLock;
}
const std::string& FmtData() {
  return g_dialeto.fmtData;
}
const std::string& FmtDataHora() {
  return g_dialeto.fmtDataHora;
}
const std::string& Hint() {
  return g_dialeto.hint;
}
const std::string& Purge() {
  return g_dialeto.purge;
}
const std::string& TablespaceTemp() {
  return g_dialeto.tablespaceTemp;
}

std::string CondLike(const std::string& coluna, const std::string& texto) {
  return "(" + ColunaDobrada(coluna) + " like " + Aspas(RemoveAcentos(Aparado(texto)) + "%") + ")";
}

std::string CondContem(const std::string& coluna, const std::string& texto) {
  return "(" + ColunaDobrada(coluna) + " like " + Aspas("%" + RemoveAcentos(Aparado(texto)) + "%") + ")";
}

std::string CondIgual(const std::string& coluna, const std::string& texto) {
  const std::string t = Aparado(texto);
  // The trimmed text is folded before the check, so the bound parameter is used whatever letter
  // case the caller wrote.
  if (RemoveAcentos(t) == ":PVALUE") return "(" + ColunaDobrada(coluna) + " = remove_acentos(:pValue))";
  return "(" + ColunaDobrada(coluna) + " = " + Aspas(RemoveAcentos(t)) + ")";
}

// Scans the pattern left to right and tries longer tokens first: "yyyy" before "yy", and "zzz".
// Any other character is copied as it is.
std::string FormataDataHora(const std::string& formato, TDateTime t) {
  const DataHora d = DecodificaDataHora(t);
  std::string out;
  bool depoisDeHora = false;
  size_t i = 0;
  auto dois = [&](int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    out += b;
  };
  while (i < formato.size()) {
    auto comeca = [&](const char* tok) {
      return formato.compare(i, std::char_traits<char>::length(tok), tok) == 0;
    };
    if (comeca("yyyy")) {
      char b[8];
      std::snprintf(b, sizeof b, "%04d", d.ano);
      out += b;
      i += 4;
    } else if (comeca("yy")) {
      dois(d.ano % 100);
      i += 2;
    } else if (comeca("mm")) {
      dois(depoisDeHora ? d.minuto : d.mes);
      depoisDeHora = false;
      i += 2;
    } else if (comeca("dd")) {
      dois(d.dia);
      i += 2;
    } else if (comeca("hh")) {
      dois(d.hora);
      // The continue skips the reset below, and literal characters skip it too. In "dd/mm/yyyy
      // hh:mm" the first "mm" is the month and the second is the minutes.
      depoisDeHora = true;
      i += 2;
      continue;
    } else if (comeca("nn")) {
      dois(d.minuto);
      i += 2;
    } else if (comeca("ss")) {
      dois(d.segundo);
      i += 2;
    } else if (comeca("zzz")) {
      char b[8];
      std::snprintf(b, sizeof b, "%03d", d.milissegundo);
      out += b;
      i += 3;
    } else {
      out += formato[i++];
      continue;
    }
    depoisDeHora = false;
  }
  return out;
}

TDateTime DataServidor() {
  // Truncation drops the fractional part, which is the time of day.
  return std::trunc(DataHoraServidor());
}
TDateTime DataHoraServidor() {
  return AgoraTDateTime();
}

std::string DataSQL(TDateTime t) {
  return Aspas(FormataDataHora(FmtData(), t));
}
std::string DataHoraSQL(TDateTime t) {
  return Aspas(FormataDataHora(FmtDataHora(), t));
}

namespace {

// One statement reads and advances the counter, so two callers never get
// the same code; the engine's row lock serialises them.
std::string SqlProximoCodigo(const std::string& coluna) {
  // The column name is written into the SQL itself, so it is checked first and a bad one raises
  // ParameterError.
  if (!Identificador(coluna)) throw ParameterError("Coluna de contador inválida: " + coluna);
  return "update proxcod set " + coluna + " = case when coalesce(" + coluna + ", 0) <= 0 then 2 else " +
         coluna + " + 1 end returning " + coluna + " - 1";
}

int CodigoDevolvido(const Result& r) {
  if (r.rows.empty()) throw EDatabaseError("A tabela proxcod não tem linha");
  // Reads the first column of the first returned row, which is the value before the increment.
  return static_cast<int>(r.rows[0][0].AsInteger());
}

}  // namespace

void AtualizaEstatisticas(const std::string& tabela) {
  // Does nothing on SQLite.
  if (MotorAtual() == Motor::PostgreSQL) ExecQuery("Analyze " + tabela);
}

int ProximoCodigo(const std::string& coluna) {
  return CodigoDevolvido(ExecQueryParams(SqlProximoCodigo(coluna), {}));
}

int ProximoCodigo(Transacao& transacao, const std::string& coluna) {
  return CodigoDevolvido(transacao.Executa(SqlProximoCodigo(coluna)));
}

std::string NomeBiblioteca(int codigo) {
  if (codigo <= 0) return "";
  // The code is an int and is written into the SQL as digits. A missing library gives whatever
  // StringQuery returns for no rows.
  return StringQuery("Select Dta_Nome from Bibliotecas Where Codigo = " + std::to_string(codigo));
}

}  // namespace kalmoro::data
