/*
 * Holds one pooled connection from construction until Commit or Rollback. The statement methods
 * Executa, ExecSQL, Insere and Escalar all run through Executa, which refuses to run once ativa_
 * is cleared. Both endings clear ativa_ before touching the connection, so the destructor rolls
 * back only a scope that never ended.
 */
#include "data/transacao.h"

#include "data/erro_banco.h"
#include "data/rotinas_dicionario.h"

namespace kalmoro::data {

Transacao::Transacao() : conexao_(ObtemConexao()) {
  conexao_->Begin();
  ativa_ = true;
}

Transacao::~Transacao() {
  if (!ativa_) return;
  try {
    conexao_->Rollback();
  } catch (...) {
    conexao_.Release(true);  // the pool must not get it back half-done
  }
}

Result Transacao::Executa(const std::string& sql, const Params& params) {
  if (!ativa_) throw EDatabaseError("A transação já foi encerrada");
  try {
    return conexao_->Execute(sql, params);
  } catch (const ParameterError&) {
    throw;
  } catch (const EDatabaseError& e) {
    LogErroSql("ExecQuery (Kalmoro)", e.what(), sql);
    throw;
  }
}

std::int64_t Transacao::ExecSQL(const std::string& sql, const Params& params) {
  return Executa(sql, params).affected;
}

std::int64_t Transacao::Insere(const std::string& sql, const Params& params) {
  const Result r = Executa(sql, params);
  if (r.rows.empty() || r.rows[0].empty()) return 0;
  return r.rows[0][0].AsInteger();
}

Value Transacao::Escalar(const std::string& sql, const Params& params) {
  Result r = Executa(sql, params);
  if (r.rows.empty() || r.rows[0].empty()) return Value();
  return std::move(r.rows[0][0]);
}

void Transacao::ExecProc(const std::string& nome, const std::vector<ArgumentoProc>& argumentos) {
  Params params;
  const std::string sql = SqlProc(nome, argumentos, params);
  if (!ativa_) throw EDatabaseError("A transação já foi encerrada");
  // On SQLite the routine may run in-process on this connection. The generated SQL runs only when
  // ExecutaRotinaLocal answers false, and failures here are not logged as they are in Executa.
  if (conexao_->motor() == Motor::SQLite && ExecutaRotinaLocal(*conexao_, nome, params)) return;
  conexao_->Execute(sql, params);
}

void Transacao::Commit() {
  if (!ativa_) throw EDatabaseError("A transação já foi encerrada");
  // Cleared first, so that after a failed commit (already rolled back below) the destructor does
  // not roll back a second time.
  ativa_ = false;
  try {
    conexao_->Commit();
  } catch (...) {
    try {
      conexao_->Rollback();
    } catch (...) {
      conexao_.Release(true);
    }
    throw;
  }
  conexao_.Release();
}

void Transacao::Rollback() {
  if (!ativa_) return;
  ativa_ = false;
  try {
    conexao_->Rollback();
  } catch (...) {
    conexao_.Release(true);
    throw;
  }
  conexao_.Release();
}

}  // namespace kalmoro::data
