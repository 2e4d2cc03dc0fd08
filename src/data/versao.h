#pragma once
// The program's own version, compiled in by the build (major.minor.release
// and the build number of the build machine), and the texts that a version
// resource would carry. Constant; thread-safe.
#include <string>

namespace kalmoro::data {

struct Versao {
  int major = 0, minor = 0, release = 0, build = 0;
};

// The four numbers of the program's version.
Versao VersaoPrograma();

// "major.minor.release.build".
std::string TextoVersao(const Versao& v);

// Item `item` of the version texts of `arquivo`: 1 "CompanyName",
// 2 "FileDescription", 3 "FileVersion", 4 "InternalName", 5 "LegalCopyright",
// 6 "OriginalFilename", 7 "ProductName", 8 "ProductVersion", 9 "Comments".
// Only the program itself carries such texts: for any other file (it is
// named by path or by file name), an empty item or an item outside 1-9 the
// result is empty.
std::string InfoVersao(const std::string& arquivo, int item);

}  // namespace kalmoro::data
