#pragma once
// The creation of the server data module, step by step with its start-up
// trace ("MSG(1) - DM" ... "MSG(13) - DM"): the connection of the main kind
// (tried in the order ADO, IBX, ODAC, PG, SQLITE; the first three do not
// exist on this system and stop the creation with a message naming them),
// the ports, the listeners of the pair chosen by "Comunica", ServidorTitular,
// the SQL dialect and the academic integration's connection.
//
// A step that fails shows its message and stops the creation: nothing after
// it happens, and the first connection of the main window then fails.
// Runs on the main thread.
#include <string>

#include "data/database.h"
#include "host/configuracao.h"
#include "host/rede.h"

namespace kalmoro::host {

struct ModuloDados {
  bool completo = false;  // every step ran
  int indiceConexao = data::kIndiceADO;
  std::string tipoConexao;  // "PG", "SQLITE" (or the refused kind)
  data::ConfigBanco banco;
  int porta = 0, portaHttp = 0;
  int comunica = 0;
  bool integracaoConfigurada = false;
  std::string conexaoURP;  // with its login; never shown
};

// The kinds in the order they are tried; the position is IndiceConexao.
inline constexpr const char* kTiposConexao[] = {"ADO", "IBX", "ODAC", "PG", "SQLITE"};

ModuloDados CriaModuloDados(const Registro& reg, const ConfigBase& base, const ConfigLocal& local,
                            Rede& rede);

}  // namespace kalmoro::host
