/*
 * Builds multi-row INSERT text: Linha appends one parenthesised row of literals and sends the
 * statement once `linhasPorComando_` rows are gathered. Descarrega sends the rest and resets.
 * Total counts every row added, whether sent yet or not.
 */
#include "lote.h"

#include "data/texto.h"
#include "data/transacao.h"

namespace kalmoro::gerador {

std::string Num(std::int64_t n) { return std::to_string(n); }
std::string Txt(std::string_view texto) { return data::Aspas(texto); }

LoteInsercao::LoteInsercao(std::string tabela, std::string colunas, int linhasPorComando)
    : inicio_("insert into " + tabela + " (" + colunas + ") values "), linhasPorComando_(linhasPorComando) {}

void LoteInsercao::Linha(data::Transacao& t, const std::vector<std::string>& literais) {
  // Rows after the first in a statement are comma-separated, giving for example "insert into T (a,
  // b) values (1,'x'),(2,'y')".
  valores_ += linhas_ ? ",(" : "(";
  for (size_t i = 0; i < literais.size(); ++i) {
    if (i) valores_ += ',';
    valores_ += literais[i];
  }
  valores_ += ')';
  ++total_;
  if (++linhas_ >= linhasPorComando_) Descarrega(t);
}

void LoteInsercao::Descarrega(data::Transacao& t) {
  // An empty batch sends no statement, so flushing before every commit costs nothing for idle
  // tables.
  if (linhas_ == 0) return;
  t.ExecSQL(inicio_ + valores_);
  valores_.clear();
  linhas_ = 0;
}

}  // namespace kalmoro::gerador
