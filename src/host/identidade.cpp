/*
 * Computes the service identity from CHAVE and reads the install switches from the arguments.
 */
#include "host/identidade.h"

#include "host/registro.h"

namespace kalmoro::host {

IdentidadeServico Identidade(const std::string& chave) {
  // The key "biblioteca", compared after Minusculas, keeps the plain name "Kalmoro"; any other key
  // gets a suffix, e.g. "x" gives "Kalmoro_x".
  if (Minusculas(chave) == "biblioteca") {
    return {"Kalmoro", "ZefirA Biblioteca - Servidor de Aplicação"};
  }
  return {"Kalmoro_" + chave, "ZefirA Biblioteca - Servidor de Aplicação (" + chave + ")"};
}

LinhaComando InterpretaLinhaComando(const std::vector<std::string>& args) {
  LinhaComando lc;
  for (const auto& a : args) {
    // Arguments shorter than two characters or without a switch sign are skipped; if both switches
    // appear, the later one wins.
    if (a.size() < 2 || (a[0] != '-' && a[0] != '/' && a[0] != '\\')) continue;
    const std::string nome = Minusculas(a.substr(1));
    if (nome == "install") {
      lc.instalacao = Instalacao::Instala;
    } else if (nome == "uninstall") {
      lc.instalacao = Instalacao::Remove;
    }
  }
  lc.dentro = !args.empty() && args[0] == "-Dentro";
  return lc;
}

}  // namespace kalmoro::host
