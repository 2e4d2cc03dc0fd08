#pragma once
// JSON <-> wire values by the catalogue's types, for kalmoro-call: structs
// are objects by field name, arrays lists, enumerations their value names,
// DateTime "yyyy-mm-dd hh:nn:ss", Binary base64, nil null. Reading throws
// std::invalid_argument naming what does not fit.
#include <nlohmann/json.hpp>
#include <string>

#include "services/wire/valor.h"

namespace kalmoro::call {

services::wire::Valor ValorDeJson(const nlohmann::json& j, const services::wire::Tipo& t, const std::string& onde);
nlohmann::json JsonDeValor(const services::wire::Valor& v, const services::wire::Tipo& t);

std::string Base64(const std::string& bytes);
std::string DeBase64(const std::string& texto);

}  // namespace kalmoro::call
