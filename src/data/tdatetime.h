#pragma once
// TDateTime: the server's date-time value, a double counting days since
// 30/12/1899 with the time of day as the fraction (0.5 is noon). It is the
// form the wire carries (DateTime is a double there) and the form the query
// layer returns; 0 stands for "no date" (a null column). Dates are the
// library's local dates, without time zone. Stateless and thread-safe.
#include <string>
#include <string_view>

#include "data/clock.h"
#include "data/value.h"

namespace kalmoro::data {

using TDateTime = double;

TDateTime CodificaDataHora(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0,
                           int milissegundo = 0);

// Broken down (diaSemana filled in); rounded to the millisecond.
DataHora DecodificaDataHora(TDateTime t);

TDateTime ParaTDateTime(const DataHora& d);

// The library clock now, as TDateTime.
TDateTime AgoraTDateTime();

// Reads "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss[.zzz]" (a 'T' and a trailing
// zone offset are accepted) and "dd/mm/yyyy[ hh:nn:ss]". False when the text
// is none of these or names no valid date.
bool LeDataHora(std::string_view texto, TDateTime& resultado);

// A column value as a date: null 0; numbers are taken as TDateTime; texts
// are read with LeDataHora (0 when unreadable).
TDateTime DataHoraDeValor(const Value& v);

// "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss": how dates are stored and written
// in SQL on both engines.
std::string TextoIsoData(TDateTime t);
std::string TextoIsoDataHora(TDateTime t);

}  // namespace kalmoro::data
