#pragma once
// ParamBib: a library's configuration parameter by number. Every number is
// one row of one table (param_bib.cpp): the column it reads, where the row
// comes from (the library's row of Bibliotecas, the single row of cfgbib or
// of CfgBib_Web) and the kind of value. One query per call, through the query
// functions (errors are logged and raised as theirs are). Number 18, negative
// numbers and numbers above kUltimoParamBib have no query and give the empty
// value (0, "", false).
//
// The table is constant and every function is thread-safe.
#include <optional>
#include <span>
#include <string>

#include "data/tdatetime.h"

namespace kalmoro::data {

inline constexpr int kUltimoParamBib = 146;

// Where the row of a parameter comes from.
enum class FonteParam {
  Biblioteca,  // L: "Select <coluna> from bibliotecas where codigo = " + library
  CfgBib,      // C: the single row of cfgbib
  CfgBibWeb,   // W: the single row of CfgBib_Web
  Cidade,      // the description of the library's city (cidades joined on bibliotecas.cidade)
};

enum class TipoParam {
  Inteiro,      // CountQuery
  Texto,        // StringQuery
  Fracionario,  // FloatQuery
  DataHora,     // DateQuery
  Igual2,       // a flag: true when the integer column holds 2
};

struct DefParamBib {
  int numero;
  const char* coluna;  // a column, or a sum of columns of the same row
  FonteParam fonte;
  TipoParam tipo;
};

// Every parameter with a query, in number order.
std::span<const DefParamBib> TabelaParamBib();
// nullptr for the numbers without a query.
const DefParamBib* DefinicaoParamBib(int numero);

// The value of a parameter, with the conversions a loosely typed value
// allows: a number reads as text in the server's locale (decimal comma), a
// text as the integer it spells (0 when it spells none), a fractional value
// rounds to the nearest integer (halves to even), a date reads as
// "dd/mm/yyyy[ hh:nn:ss]", and a flag as -1/0 and "True"/"False", as the
// desktop clients' own conversions of such values give them. The empty value
// reads as 0, "", 0.0 and false.
class ValorParamBib {
 public:
  enum class Tipo { Vazio, Inteiro, Texto, Fracionario, DataHora, Logico };

  ValorParamBib() = default;
  static ValorParamBib DeInteiro(int v);
  static ValorParamBib DeTexto(std::string v);
  static ValorParamBib DeFracionario(double v);
  static ValorParamBib DeDataHora(TDateTime v);
  static ValorParamBib DeLogico(bool v);

  Tipo tipo() const { return tipo_; }
  bool Vazio() const { return tipo_ == Tipo::Vazio; }

  int AsInteger() const;
  std::string AsString() const;
  double AsFloat() const;
  bool AsBoolean() const;
  TDateTime AsDateTime() const;

 private:
  Tipo tipo_ = Tipo::Vazio;
  double numero_ = 0;  // integers, fractions, dates and flags
  std::string texto_;
};

// The SQL that reads parameter `numero` of library `biblioteca`; empty for
// the numbers without a query.
std::string SqlParamBib(int numero, int biblioteca);

// The parameter's value for library `biblioteca` (no row: the empty value of
// the parameter's kind, as the query functions give it).
ValorParamBib ParamBib(int numero, int biblioteca);

}  // namespace kalmoro::data
