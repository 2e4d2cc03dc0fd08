// kalmoro-admin: creates library databases.
//   kalmoro-admin initdb [--force] TARGET   an empty library
//   kalmoro-admin demo   [--force] TARGET   a small demo library
// TARGET is a SQLite file path or a PostgreSQL connection string.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "alvo.h"
#include "data/dialect.h"
#include "demo.h"
#include "gerar.h"
#include "reindex.h"

namespace {

int Uso() {
  std::cerr << "usage: kalmoro-admin initdb [--force] TARGET\n"
               "       kalmoro-admin demo [--force] TARGET\n"
               "       kalmoro-admin gerar TARGET --obras N [--semente S] [--bibliotecas B]\n"
               "       kalmoro-admin reindex TARGET [--de N] [--ate M] [--lote K] [--estado FILE] [--do-inicio]\n"
               "TARGET: a SQLite file path, or a PostgreSQL connection string\n"
               "        (postgresql://... or key=value ...)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kalmoro;
  // args holds the words after the program name, with args[0] the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Uso();
  const std::string comando = args[0];
  // reindex and gerar parse their own words, so they are dispatched before the --force loop.
  if (comando == "reindex") return admin::Reindexa({args.begin() + 1, args.end()});
  if (comando == "gerar") return admin::Gera({args.begin() + 1, args.end()});
  bool forcar = false;
  std::string alvo;
  // --force may come before or after the target and may repeat; a second word that is not --force
  // is a usage error.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--force") {
      forcar = true;
    } else if (alvo.empty()) {
      alvo = args[i];
    } else {
      return Uso();
    }
  }
  // The command is checked only after parsing, so an unknown command with a valid target still
  // prints usage and returns 2.
  if (alvo.empty() || (comando != "initdb" && comando != "demo")) return Uso();
  try {
    data::ConfigBanco config = admin::ConfigDoAlvo(alvo);
    // For both initdb and demo, --force reaches the creation step as forcar.
    admin::CriaBibliotecaVazia(config, forcar);
    std::cerr << "kalmoro-admin: library created\n";
    if (comando == "demo") {
      // The demo fills the library just created, so the shared database and the index dialect are
      // configured first. The demo's own rows come before the generated catalogue, and the
      // database is closed afterwards.
      config.criaArquivo = false;
      data::ConfiguraBanco(config);
      data::ConfiguraDialeto(config.motor == data::Motor::SQLite ? data::kIndiceSQLite : data::kIndicePG);
      admin::PreencheDemo(std::cerr);
      admin::AcrescentaCatalogoDemo(std::cerr);
      data::EncerraBanco();
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "kalmoro-admin: " << e.what() << "\n";
    return 1;
  }
}
