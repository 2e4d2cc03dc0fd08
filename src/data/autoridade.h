#pragma once
// The display text of an authority record (a heading), as the library
// database's own function FC_Aut_Desc builds it. Thread-safe (one pooled
// connection per call, through the query layer).
#include <string>

namespace kalmoro::data {

// FC_Aut_Desc(codigo, modo, '', '') of the library's schema owner: mode 0 the
// heading alone, mode 1 the heading as entries show it (the database decides
// the forms). Empty when the code names no authority. Database errors are
// logged and raised as by StringQuery.
std::string DescAutoridade(int codigo, int modo);

}  // namespace kalmoro::data
