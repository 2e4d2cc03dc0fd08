/*
 * Converts between the server's TDateTime day count and civil dates. Both directions go through a
 * day count from 1970-01-01, shifted by the 25569 days that separate it from 30/12/1899, and the
 * time of day is carried as a fraction of 86400000 ms. LeDataHora and DataHoraDeValor end in
 * CodificaDataHora, and both ISO texts come from DecodificaDataHora, so this one pair of routines
 * fixes every conversion.
 */
#include "data/tdatetime.h"

#include <cmath>
#include <cstdio>

namespace kalmoro::data {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DiasDesde1970(int y, int m, int d) {
  // Years are counted from March so that 29 February falls last, which puts January and February
  // in the previous year. For 1970-01-01 this gives y=1969, era 4, yoe 369, doy 306 and doe
  // 135080, so the result is 4*146097+135080-719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DiasDesde1970: z is first moved so that day 0 is 0000-03-01, then split into
// 400-year eras of 146097 days, and the (m <= 2) term moves the year back up.
void DataCivil(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long long kDias1899a1970 = 25569;  // 30/12/1899 .. 01/01/1970

bool DataValida(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissexto = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= dias[m - 1] + (m == 2 && bissexto ? 1 : 0);
}

}  // namespace

TDateTime CodificaDataHora(int ano, int mes, int dia, int hora, int minuto, int segundo, int milissegundo) {
  // Example: 2000-01-01 12:00 is 10957 days after 1970, so 10957+25569 = 36526, plus 0.5 for noon,
  // gives 36526.5.
  const double dias = static_cast<double>(DiasDesde1970(ano, mes, dia) + kDias1899a1970);
  const double fracao = (hora * 3600000.0 + minuto * 60000.0 + segundo * 1000.0 + milissegundo) / 86400000.0;
  // Before 1899 the fraction counts away from zero, as the desktop clients keep it.
  return dias >= 0 ? dias + fracao : dias - fracao;
}

DataHora DecodificaDataHora(TDateTime t) {
  DataHora r;
  // trunc and fabs read negative values symmetrically: -1.25 gives day -1 and a fraction of 0.25,
  // which is 06:00.
  double dias = std::trunc(t);
  double fracao = std::fabs(t - dias);
  long long ms = std::llround(fracao * 86400000.0);
  // Rounding to the millisecond can reach a full day when the fraction is just under 1. The day
  // then moves one further away from zero and the time becomes 00:00.
  if (ms >= 86400000) {
    ms -= 86400000;
    dias += t >= 0 ? 1 : -1;
  }
  const long long z = static_cast<long long>(dias) - kDias1899a1970;
  DataCivil(z, r.ano, r.mes, r.dia);
  r.hora = static_cast<int>(ms / 3600000);
  r.minuto = static_cast<int>(ms / 60000 % 60);
  r.segundo = static_cast<int>(ms / 1000 % 60);
  r.milissegundo = static_cast<int>(ms % 1000);
  // The C++ remainder keeps the sign of z, hence the +7. The result runs from 0 for Sunday, so
  // z=-1 gives 3 (Wednesday).
  r.diaSemana = static_cast<int>(((z % 7) + 7 + 4) % 7);  // 01/01/1970 was a Thursday
  return r;
}

TDateTime ParaTDateTime(const DataHora& d) {
  return CodificaDataHora(d.ano, d.mes, d.dia, d.hora, d.minuto, d.segundo, d.milissegundo);
}

TDateTime AgoraTDateTime() {
  return ParaTDateTime(HoraLocalAgora());
}

bool LeDataHora(std::string_view s, TDateTime& resultado) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // Time fields left at 0 make a date-only text encode midnight.
  int y = 0, m = 0, d = 0, h = 0, mi = 0, se = 0, ms = 0;
  size_t pos = 0;
  auto numero = [&](size_t digitos, int& out) {
    if (pos + digitos > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < digitos; ++i) {
      const char c = s[pos + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    out = v;
    pos += digitos;
    return true;
  };
  auto separador = [&](char c) {
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  };
  // One character picks the layout: a '-' at index 4 means ISO, a '/' at index 2 means day-first.
  // Both need at least 10 characters, so "5/1/2024" is refused.
  if (s.size() >= 10 && s[4] == '-') {
    if (!numero(4, y) || !separador('-') || !numero(2, m) || !separador('-') || !numero(2, d)) return false;
  } else if (s.size() >= 10 && s[2] == '/') {
    if (!numero(2, d) || !separador('/') || !numero(2, m) || !separador('/') || !numero(4, y)) return false;
  } else {
    return false;
  }
  if (!DataValida(y, m, d)) return false;
  if (pos < s.size() && (s[pos] == ' ' || s[pos] == 'T')) {
    ++pos;
    if (!numero(2, h) || !separador(':') || !numero(2, mi)) return false;
    if (separador(':') && !numero(2, se)) return false;
    // Only the first three fraction digits count, and fewer are scaled up: ".5" gives 500 ms,
    // ".1234" gives 123.
    if (separador('.')) {
      int digitos = 0;
      while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        if (digitos < 3) ms = ms * 10 + (s[pos] - '0');
        ++digitos;
        ++pos;
      }
      for (; digitos < 3; ++digitos) ms *= 10;
    }
    if (h > 23 || mi > 59 || se > 59) return false;
  }
  // What is left may only be a zone offset ("+00", "-03:00", "Z").
  if (pos < s.size() && s[pos] != '+' && s[pos] != '-' && s[pos] != 'Z') return false;
  // A zone offset is only checked by its first character and does not shift the encoded time.
  resultado = CodificaDataHora(y, m, d, h, mi, se, ms);
  return true;
}

TDateTime DataHoraDeValor(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return 0;
    case Value::Kind::Integer:
    case Value::Kind::Real:
      return v.AsReal();
    default: {
      TDateTime t = 0;
      return LeDataHora(v.raw(), t) ? t : 0;
    }
  }
}

std::string TextoIsoData(TDateTime t) {
  const DataHora d = DecodificaDataHora(t);
  char buf[32];
  // The time of day is dropped; t = 0 prints "1899-12-30".
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.ano, d.mes, d.dia);
  return buf;
}

std::string TextoIsoDataHora(TDateTime t) {
  const DataHora d = DecodificaDataHora(t);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.ano, d.mes, d.dia, d.hora, d.minuto,
                d.segundo);
  return buf;
}

}  // namespace kalmoro::data
