#pragma once
// The SQL dialect: the texts that business code writes into SQL so that the
// same code serves both engines, the accent-insensitive condition builders,
// date literals and the server's date, and the shared counters of proxcod.
//
// ConfiguraDialeto runs at start-up (tests may run it again); the values are
// read-only afterwards and read from any thread without locks.
#include <string>

#include "data/tdatetime.h"

namespace kalmoro::data {

// Sets the values for a connection kind (kIndicePG or kIndiceSQLite; both
// take the same texts). The Windows kinds 0-2 are refused.
void ConfiguraDialeto(int indiceConexao);

// Written after table names in read queries: "" on both engines.
const std::string& NoLock();
// Date and date-time patterns of SQL literals (ISO on both engines).
const std::string& FmtData();      // "yyyy-mm-dd"
const std::string& FmtDataHora();  // "yyyy-mm-dd hh:nn:ss"
// Written right after SELECT; a blank, so that "select" + Hint() + "..." reads well.
const std::string& Hint();
// Appended to DROP TABLE; a blank.
const std::string& Purge();
// Appended to statements that create temporary result tables: empty.
const std::string& TablespaceTemp();

// Parenthesised conditions comparing a column with a search text, folded
// with RemoveAcentos on both sides (and the column trimmed): starts with,
// contains, equals. CondIgual with the text ":PVALUE" (any letter case)
// compares with the bound parameter :pValue instead.
std::string CondLike(const std::string& coluna, const std::string& texto);
std::string CondContem(const std::string& coluna, const std::string& texto);
std::string CondIgual(const std::string& coluna, const std::string& texto);

// A date formatted with the desktop clients' date pattern (yyyy yy mm dd hh nn ss zzz;
// "mm" right after "hh:" is minutes).
std::string FormataDataHora(const std::string& formato, TDateTime t);

// The library's date (time dropped) and date-time: the library clock in its
// time zone, the same on both engines.
TDateTime DataServidor();
TDateTime DataHoraServidor();

// Quoted SQL literals of a date ('2026-12-15') and date-time.
std::string DataSQL(TDateTime t);
std::string DataHoraSQL(TDateTime t);

// The next code of counter column `coluna` of proxcod, in one atomic step:
// a counter at 41 gives 41 and is left at 42; one at 0 or less gives 1 and
// is left at 2. Throws when the column name is not a plain identifier or the
// table has no row.
int ProximoCodigo(const std::string& coluna);
// The same inside a transaction scope: on SQLite a second connection would
// wait for the scope's own write lock.
class Transacao;
int ProximoCodigo(Transacao& transacao, const std::string& coluna);

// Refreshes the planner's figures of a table just filled: PostgreSQL knows
// nothing of a new table's rows until autovacuum passes; SQLite plans
// without them.
void AtualizaEstatisticas(const std::string& tabela);

// The display name of a library (Bibliotecas.Dta_Nome); "" for codes <= 0.
std::string NomeBiblioteca(int codigo);

}  // namespace kalmoro::data
