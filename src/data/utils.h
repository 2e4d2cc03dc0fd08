#pragma once
// Small text, number and date helpers shared by the whole server. They keep
// no state (NomeUnico draws from the system's random source) and are safe
// from any thread.
//
// Texts are UTF-8 in memory; lengths and cuts count characters, not bytes.
// The server's locale is the library's: dates "dd/mm/yyyy", times
// "hh:nn:ss" and the decimal comma.
#include <string>
#include <string_view>
#include <vector>

namespace kalmoro::data {

// The decimal separator of the server's locale.
inline constexpr char kSeparadorDecimal = ',';

// True when `texto` reads as a floating number in the server's locale
// (optional blanks around it, optional sign, digits with one decimal comma,
// optional exponent).
bool EhNumero(std::string_view texto);

// True when `texto` reads as a 32-bit integer (optional blanks around it,
// optional sign).
bool EhInteiro(std::string_view texto);

// True when `texto` is a valid calendar date "d/m/yyyy" (day and month of one
// or two digits; a two-digit year also counts, as in the clients).
bool EhData(std::string_view texto);

// The shortest decimal text of `valor` with "." as the separator; "0" for
// zero and for negative values (this is how money goes into SQL text).
std::string NumeroComPonto(double valor);

// Days of `mes` (1-12) in `ano`: 28 to 31. Throws std::invalid_argument for
// a month outside 1-12.
int UltimoDiaMes(int mes, int ano);

// fim - inicio as "hh:nn:ss", both "hh:nn[:ss]". When the start text sorts
// after the end text the interval crosses midnight. Throws
// std::invalid_argument for a text that is not a time.
std::string DiferencaHoras(std::string_view inicio, std::string_view fim);

// 12 upper-case hexadecimal digits from a new random (version 4) GUID: its
// first group followed by its second. Names temporary tables and files.
std::string NomeUnico();

// Appends to `lista` the pieces of `texto` between occurrences of
// `separador`, in order. Two separators in a row give an empty piece; a text
// without the separator (or an empty separator) gives one piece.
void Separa(std::string_view texto, std::string_view separador, std::vector<std::string>& lista);

// Replaces every occurrence of `de`, left to right, without rescanning what
// was put in. An empty `de` changes nothing.
std::string SubstituiTudo(std::string_view texto, std::string_view de, std::string_view por);

// `texto` without leading and trailing blanks and control characters, cut to
// its first `n` characters when longer.
std::string CortaTexto(std::string_view texto, int n);

// True when `texto` is exactly one of the items of the comma-separated
// `lista`.
bool NaLista(std::string_view texto, std::string_view lista);

// `numero` in Roman numerals, subtractive notation (1994 -> "MCMXCIV"); ""
// for 0 and for negative numbers.
std::string Romano(int numero);

}  // namespace kalmoro::data
