#pragma once
// Conversion between the server's in-memory texts (UTF-8) and windows-1252,
// the 8-bit code page of the wire's String type, of the XML documents and of
// the desktop clients.
//
// The mapping is a bijection on all 256 bytes: the five bytes that
// windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value, so that binary-ish texts (scrambled passwords)
// survive a round trip. Stateless and thread-safe.
#include <string>
#include <string_view>

namespace kalmoro::data {

// Windows-1252 bytes -> UTF-8. Never fails.
std::string Cp1252ParaUtf8(std::string_view bytes);

// UTF-8 -> windows-1252 bytes. A character that windows-1252 lacks becomes
// `substituto` ('?' on the wire); an invalid UTF-8 byte is taken as a
// windows-1252 byte, so that text that was never UTF-8 passes unchanged.
std::string Utf8ParaCp1252(std::string_view utf8, char substituto = '?');

// The Unicode code point that windows-1252 byte `b` stands for.
char32_t CodigoCp1252(unsigned char b);

// The windows-1252 byte of code point `cp`, or -1 when the code page lacks it.
int ByteCp1252(char32_t cp);

// Decodes one UTF-8 sequence at `pos` and advances it. Returns U+FFFD-free
// results: an invalid byte is returned as a code point of -1 cast to char32_t
// (0xFFFFFFFF) and `pos` advances by one.
char32_t ProximoCodigoUtf8(std::string_view utf8, size_t& pos);

// Appends the UTF-8 form of code point `cp` to `out`.
void AcrescentaUtf8(std::string& out, char32_t cp);

}  // namespace kalmoro::data
