// TDicionario: the temporary result tables of a search.
#include <exception>

#include "data/database.h"
#include "data/dialect.h"
#include "data/pool.h"
#include "data/query.h"
#include "data/texto.h"
#include "data/utils.h"
#include "search/busca_texto.h"
#include "search/dicionario.h"

namespace kalmoro::search {
namespace {

constexpr std::string_view kPrefixo = "TmpDic_";

bool Digito(char c) { return c >= '0' && c <= '9'; }
bool Hexa(char c) { return Digito(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string TDicionario::NovoNomeTabelaTmp() {
  return std::string(kPrefixo) + data::FormataDataHora("yymmdd", data::DataServidor()) + "_" + data::NomeUnico();
}

bool TDicionario::EhNomeTabelaTmp(std::string_view nome) {
  if (nome.size() != kPrefixo.size() + 6 + 1 + 12 || nome.substr(0, kPrefixo.size()) != kPrefixo) return false;
  const std::string_view resto = nome.substr(kPrefixo.size());
  for (size_t i = 0; i < 6; ++i) {
    if (!Digito(resto[i])) return false;
  }
  if (resto[6] != '_') return false;
  for (size_t i = 7; i < resto.size(); ++i) {
    if (!Hexa(resto[i])) return false;
  }
  return true;
}

bool TDicionario::ExisteTabela(const std::string& nome) {
  const std::string n = Aparado(nome);
  if (n.empty()) return false;
  // PostgreSQL folds unquoted names to lower case, SQLite keeps them as
  // written: compare upper-cased on both. SQLite's temporary tables (those
  // of this connection) count too.
  const std::string sql =
      data::MotorAtual() == data::Motor::PostgreSQL
          ? "select count(*) from information_schema.tables where table_schema = current_schema() and "
            "upper(table_name) = " + data::Aspas(data::MaiusculasAscii(n))
          : "select count(*) from (select name from sqlite_master where type = 'table' union all select name from "
            "sqlite_temp_master where type = 'table') where upper(name) = " + data::Aspas(data::MaiusculasAscii(n));
  return data::CountQuery(sql) > 0;
}

std::string TDicionario::CriaTabelaTmp(const std::string& prefixoIndice, bool tablespace) {
  const std::string nome = NovoNomeTabelaTmp();
  // Nobody needs these rows after a crash; PostgreSQL may skip their log.
  const bool pg = data::MotorAtual() == data::Motor::PostgreSQL;
  const bool daConexao = !pg && tabelasDaChamada_ && data::EmConexaoDaChamada();
  const std::string tipo = pg ? "Create unlogged table " : daConexao ? "Create temp table " : "Create table ";
  data::ExecQuery(tipo + nome + "(Codigo integer)" + (tablespace ? data::TablespaceTemp() : std::string()));
  tabelasCriadas_.push_back(nome);
  // Indexed at once: result pages join these tables with the catalogue.
  data::ExecQuery("Create index " + prefixoIndice + nome + " on " + nome + "(Codigo)" +
                  (tablespace ? data::TablespaceTemp() : std::string()));
  return nome;
}

std::string TDicionario::PreparaTabelaTmp(const std::string& nome, bool trunca) {
  const std::string n = Aparado(nome);
  // Only a result table is ever reused (and emptied): a catalogue table
  // never is, whatever name reaches here.
  if (EhNomeTabelaTmp(n) && ExisteTabela(n)) {
    if (trunca) data::ExecQuery("Delete from " + n);
    return n;
  }
  return CriaTabelaTmp("PK", true);
}

bool TDicionario::DescartaTabela(const std::string& nome) {
  const std::string n = Aparado(nome);
  try {
    // Only result tables are dropped here; any other name is left alone.
    if (!EhNomeTabelaTmp(n)) return !ExisteTabela(n);
    data::ExecQuery("Drop Table if exists " + n + data::Purge());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TDicionario::DescartaCriadasDesde(size_t marca) {
  while (tabelasCriadas_.size() > marca) {
    DescartaTabela(tabelasCriadas_.back());
    tabelasCriadas_.pop_back();
  }
}

}  // namespace kalmoro::search
