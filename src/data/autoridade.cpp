#include "data/autoridade.h"

#include "data/database.h"
#include "data/query.h"

namespace kalmoro::data {

std::string DescAutoridade(int codigo, int modo) {
  // Both engines select a function's value without "from dual".
  return StringQuery("Select " + RotinaBanco("FC_Aut_Desc") + "(" + std::to_string(codigo) + "," +
                     std::to_string(modo) + ",'','')");
}

}  // namespace kalmoro::data
