#pragma once
// A transaction scope: one pooled connection held across several statements
// that are committed or rolled back as a whole. Destroying the scope without
// Commit rolls back, so an exception between statements never leaves half a
// change. Statements bind any number of named parameters; a failed statement
// is logged like ExecQuery and raised again (the scope then only rolls back).
// Statements meant to be part of the change go through the scope; the
// one-statement query functions take other connections (on SQLite a write
// there waits for the scope's lock: use ProximoCodigo(Transacao&, ...) and
// the scope's own methods inside a scope). One scope belongs to one thread.
#include <cstdint>
#include <string>
#include <vector>

#include "data/pool.h"
#include "data/query.h"

namespace kalmoro::data {

class Transacao {
 public:
  Transacao();  // takes a connection and begins
  ~Transacao();
  Transacao(const Transacao&) = delete;
  Transacao& operator=(const Transacao&) = delete;

  Result Executa(const std::string& sql, const Params& params = {});
  // Rows changed.
  std::int64_t ExecSQL(const std::string& sql, const Params& params = {});
  // Runs an INSERT ... RETURNING <key> and answers the key (0 without a row).
  std::int64_t Insere(const std::string& sql, const Params& params = {});
  // The first column of the first row (null: a null Value).
  Value Escalar(const std::string& sql, const Params& params = {});
  void ExecProc(const std::string& nome, const std::vector<ArgumentoProc>& argumentos);

  void Commit();
  void Rollback();
  bool Ativa() const { return ativa_; }

  Connection& conexao() { return *conexao_; }

 private:
  PooledConnection conexao_;
  bool ativa_ = false;
};

}  // namespace kalmoro::data
