#pragma once
// The two errors a search request can end with besides database errors: an
// argument array shorter than the search reads (the framework's list index
// error) and a date text that is not a date (the conversion error). The
// service layer names them on the wire as the clients know them.
#include <stdexcept>
#include <string>

namespace kalmoro::search {

class ErroIndiceLista : public std::out_of_range {
 public:
  explicit ErroIndiceLista(int indice)
      : std::out_of_range("List index out of bounds (" + std::to_string(indice) + ")") {}
};

class ErroConversao : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace kalmoro::search
