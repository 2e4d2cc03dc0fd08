#pragma once
// DASchema1: the schema of DBServ. Its datasets are what the desktop clients
// load by name (through DBServ's own operations or the dataset-service
// operations); Z_Servidor and IB_Servidor are written back through their
// Insert_/Update_/Delete_ commands. Built on first use, then read-only and
// thread-safe.
#include "services/dataset_service/esquema.h"

namespace kalmoro::services::dbserv {

const dataset_service::EsquemaServico& DASchema1();

}  // namespace kalmoro::services::dbserv
