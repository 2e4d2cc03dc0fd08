#pragma once
// Where the program keeps its files. The program directory is the one that
// holds "Bib.ini" and "kalmoro.reg": the executable's own directory unless the
// environment variable KALMORO_HOME names another. Logs go to its "temp"
// subfolder. Set once at start-up (tests may set it again); read from any
// thread afterwards.
#include <string>

namespace kalmoro::data {

// The program directory, always with a trailing '/'.
std::string DirPrograma();

// Replaces the program directory (start-up and tests).
void DefineDirPrograma(const std::string& dir);

// The log and work folder: DirPrograma() + "temp/".
std::string DirTemp();

}  // namespace kalmoro::data
