#pragma once
// Counting the running processes of one program, read from /proc. Stateless
// and thread-safe.
#include <string>

namespace kalmoro::data {

// Number of running processes whose executable file name (no folder) equals
// `executavel`, letter case ignored. A process whose executable cannot be
// read (another user's) is judged by the program name it was started with.
int ContaProcessos(const std::string& executavel);

}  // namespace kalmoro::data
