#pragma once
// Counting the running processes of this program, from /proc: a process
// counts when the file name of its executable equals ours (letter case
// ignored). Stateless.
#include <string>

namespace kalmoro::host {

// Processes (this one included) whose executable has the file name of
// `executavel`. `dirProc` is "/proc" except in tests.
int ContaInstancias(const std::string& executavel, const std::string& dirProc = "/proc");

// The path of this process's executable.
std::string ExecutavelAtual();

}  // namespace kalmoro::host
