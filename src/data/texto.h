#pragma once
// The two text rules that SQL text is built with: the accent folding of the
// catalogue (RemoveAcentos: searches, dictionary words, condition builders)
// and the quoting of a text as an SQL literal (Aspas). Texts are UTF-8.
// Stateless and thread-safe.
#include <string>
#include <string_view>

namespace kalmoro::data {

// Upper-cases the text (accented letters included: á becomes Á), then folds
// À Á Â Ã to A, Ç to C, È É Ê to E, Ì Í to I, Ò Ó Ô Õ to O, Ú Ü to U. Every
// other character stays as it is (Ä, Ë, Î, Ï, Ñ, Ö, Ù, Û among them).
std::string RemoveAcentos(std::string_view texto);

// The text as an SQL string literal: in single quotes, inner quotes doubled.
// The one way outside text enters SQL other than as a bound value.
std::string Aspas(std::string_view texto);

// The upper case of one code point, as RemoveAcentos applies it.
char32_t Maiuscula(char32_t c);

// The text with the letters a-z in upper case and every other byte as it is:
// for names and keywords (table names, "OR", XML element names).
std::string MaiusculasAscii(std::string_view texto);

}  // namespace kalmoro::data
