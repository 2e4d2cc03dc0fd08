#pragma once
// Multi-row INSERT statements for bulk writing: rows of SQL literals are
// gathered and sent a few dozen at a time through a transaction scope. The
// literals are made by Num (numbers), Txt (texts, quoted by data::Aspas)
// and kNulo. One object per table, one thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalmoro::data {
class Transacao;
}

namespace kalmoro::gerador {

inline const std::string kNulo = "null";
std::string Num(std::int64_t n);
std::string Txt(std::string_view texto);

class LoteInsercao {
 public:
  LoteInsercao(std::string tabela, std::string colunas, int linhasPorComando = 100);
  ~LoteInsercao() = default;

  void Linha(data::Transacao& t, const std::vector<std::string>& literais);
  // Sends what is gathered (before each commit).
  void Descarrega(data::Transacao& t);
  std::int64_t Total() const { return total_; }

 private:
  std::string inicio_;
  std::string valores_;
  int linhas_ = 0;
  const int linhasPorComando_;
  std::int64_t total_ = 0;
};

}  // namespace kalmoro::gerador
