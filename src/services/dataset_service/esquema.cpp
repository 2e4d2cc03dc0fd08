/*
 * Schema lookups and generated write commands. Lookups scan linearly with MesmoNome and return the
 * first match or nullptr, so a duplicated name only ever reaches its first entry.
 * ComandosAtualizacao builds its statements from the stored fields and the key that Chave finds.
 */
#include "services/dataset_service/esquema.h"

#include <stdexcept>

namespace kalmoro::services::dataset_service {
namespace {

// Exactly one field must be marked chave; two or none throw std::logic_error naming the dataset.
const CampoEsquema& Chave(const DatasetEsquema& d) {
  const CampoEsquema* chave = nullptr;
  for (const auto& c : d.campos) {
    if (!c.chave) continue;
    if (chave != nullptr) throw std::logic_error("dataset com chave composta: " + d.nome);
    chave = &c;
  }
  if (chave == nullptr) throw std::logic_error("dataset atualizável sem chave: " + d.nome);
  return *chave;
}

}  // namespace

bool MesmoNome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    // Only ASCII A to Z are folded, by adding 32; every other byte, accented letters included,
    // must match exactly.
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
  }
  return true;
}

const CampoEsquema* DatasetEsquema::Campo(std::string_view n) const {
  for (const auto& c : campos) {
    if (MesmoNome(c.nome, n)) return &c;
  }
  return nullptr;
}

std::vector<dataset::Campo> DatasetEsquema::CamposStream() const {
  std::vector<dataset::Campo> r;
  r.reserve(campos.size());
  for (const auto& c : campos) r.push_back({c.nome, c.tipo, c.tamanho});
  return r;
}

const DatasetEsquema* EsquemaServico::Dataset(std::string_view n) const {
  for (const auto& d : datasets) {
    if (MesmoNome(d.nome, n)) return &d;
  }
  return nullptr;
}

const ComandoEsquema* EsquemaServico::Comando(std::string_view n) const {
  for (const auto& c : comandos) {
    if (MesmoNome(c.nome, n)) return &c;
  }
  return nullptr;
}

std::vector<ComandoEsquema> ComandosAtualizacao(const DatasetEsquema& d) {
  const CampoEsquema& chave = Chave(d);
  // Update and delete find the row by OLD_ plus the key name, so an update may also change the key
  // value itself.
  const ParametroEsquema velhaChave{"OLD_" + chave.nome, chave.tipo};
  ComandoEsquema insere{"Insert_" + d.nome, {}, {}};
  ComandoEsquema altera{"Update_" + d.nome, {}, {}};
  ComandoEsquema exclui{"Delete_" + d.nome, {}, {velhaChave}};
  std::string colunas, valores, atribuicoes;
  for (const auto& c : d.campos) {
    if (c.calculado) continue;
    const std::string virgula = colunas.empty() ? "" : ", ";
    colunas += virgula + c.nome;
    valores += virgula + ":" + c.nome;
    atribuicoes += virgula + c.nome + " = :" + c.nome;
    insere.parametros.push_back({c.nome, c.tipo});
    altera.parametros.push_back({c.nome, c.tipo});
  }
  altera.parametros.push_back(velhaChave);
  const std::string onde = " where " + chave.nome + " = :" + velhaChave.nome;
  // Example: ID (key), NOME and TOTAL (calculated) on table T give insert into T (ID, NOME) values
  // (:ID, :NOME) and update T set ID = :ID, NOME = :NOME where ID = :OLD_ID.
  insere.sql = "insert into " + d.tabelaAtualizacao + " (" + colunas + ") values (" + valores + ")";
  altera.sql = "update " + d.tabelaAtualizacao + " set " + atribuicoes + onde;
  exclui.sql = "delete from " + d.tabelaAtualizacao + onde;
  return {insere, altera, exclui};
}

}  // namespace kalmoro::services::dataset_service
