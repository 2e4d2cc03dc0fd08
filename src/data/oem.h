#pragma once
// Texts that arrive in the OEM code page of the DOS console, code page 850
// (files and terminals of older library tools). Stateless and thread-safe.
#include <string>
#include <string_view>

namespace kalmoro::data {

// Code-page-850 bytes -> the server's UTF-8 text. Every byte has a meaning,
// so nothing is lost; characters that windows-1252 lacks (box drawing) stay
// as themselves here and become '?' only if sent on the wire as a String.
std::string OemParaAnsi(std::string_view bytes);

}  // namespace kalmoro::data
