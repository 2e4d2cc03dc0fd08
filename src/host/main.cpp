// Entry point of the Kalmoro server.
#include <string>
#include <vector>

#include "host/servidor.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kalmoro::host::ExecutaServidor(args);
}
