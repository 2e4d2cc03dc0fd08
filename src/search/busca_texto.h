#pragma once
// How the search reads the texts of a request: comma texts (the entries of a
// word or phrase text), the word split of the dictionary (its separator set,
// for the term limit and the words of a phrase) and small text helpers.
// Stateless and thread-safe.
#include <string>
#include <string_view>
#include <vector>

namespace kalmoro::search {

// The entries of a comma text: commas and blanks (any character at or below
// the space) separate entries; an entry in double quotes stays whole, blanks
// included ("" inside it is one quote). Runs of separators give no empty entry.
std::vector<std::string> EntradasVirgulas(std::string_view texto);

// The words of a text split with the dictionary's separator set (blank and
// ! " # $ % ( ) , . : ; ? [ ] @ CR LF), looking at its first `corte`
// characters (5000 unless said). Ignored words are kept.
inline constexpr size_t kCorteTexto = 5000;
std::vector<std::string> PalavrasDoTexto(std::string_view texto, size_t corte = kCorteTexto);

// The text without double and single quotes.
std::string SemAspas(std::string_view texto);

// The text without leading and trailing blanks (characters at or below the space).
std::string Aparado(std::string_view texto);

// Number of characters (code points) of a UTF-8 text; a stray byte counts as one.
size_t NumeroCaracteres(std::string_view texto);

// The first `n` characters of a UTF-8 text.
std::string PrimeirosCaracteres(std::string_view texto, size_t n);

// The comma text of a list of entries: an entry holding a blank, a comma or a
// quote goes in double quotes.
std::string TextoVirgulas(const std::vector<std::string>& entradas);

}  // namespace kalmoro::search
