#pragma once
// The schema of a dataset service as the XML text that GetSchemaAsXML
// returns: root "TDASchema" with "Datasets" (each "Dataset" with its "Name",
// "Fields" of "Field" items and "Params" of "Param" items) and "Commands"
// (each "Command" with "Name" and "Params"). Statements are left out: the
// clients need the shapes, and the SQL is the server's. Written through the
// server's one XML writer (windows-1252 declaration). Stateless.
#include <string>

#include "services/dataset_service/esquema.h"

namespace kalmoro::services::dataset_service {

std::string EsquemaXml(const EsquemaServico& esquema);

}  // namespace kalmoro::services::dataset_service
