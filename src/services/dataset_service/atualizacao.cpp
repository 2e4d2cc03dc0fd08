/*
 * Serves UpdateData. AplicaDeltas decodes the request stream and requires every element to be a
 * delta. Every delta is checked against the service schema by Verifica before any is applied, so a
 * refusal touches no data. Each delta is then applied in its own transaction by an Aplicador
 * running the schema's Insert_, Update_ and Delete_ commands. AplicaDelta marks every change
 * Resolvida or Falhou with a message, and the deltas are written back as the answer. Refusals of
 * the whole call throw ErroServico; failures of a single change are recorded in the changes
 * instead.
 */
#include "services/dataset_service/atualizacao.h"

#include <limits>
#include <optional>
#include <stdexcept>

#include "data/cp1252.h"
#include "data/erro_banco.h"
#include "data/tdatetime.h"
#include "services/dataset/escritor_bin2.h"
#include "services/dataset/leitor_bin2.h"
#include "services/erros.h"

namespace kalmoro::services::dataset_service {
namespace {

using dataset::Delta;
using dataset::Mudanca;
using dataset::SituacaoMudanca;
using dataset::TipoDado;
using dataset::TipoMudanca;
using dataset::Valor;

// Refuses the whole call; nothing has been applied when this is thrown from Verifica.
[[noreturn]] void Recusa(const std::string& texto) { throw ErroServico(kClasseGenerica, texto); }

// A change that cannot be applied; its text goes back in the answer.
struct FalhaMudanca : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Groups type codes by how their values are converted for the database. Unknown and Cursor fall
// into Outra, which Compativel always refuses.
enum class Familia { Inteiro, Texto, Real, Data, Logico, Bytes, Outra };

Familia FamiliaDe(TipoDado t) {
  switch (t) {
    case TipoDado::AutoInc:
    case TipoDado::Integer:
    case TipoDado::LargeInt:
    case TipoDado::LargeAutoInc:
    case TipoDado::Byte:
    case TipoDado::ShortInt:
    case TipoDado::Word:
    case TipoDado::SmallInt:
    case TipoDado::Cardinal:
    case TipoDado::LargeUInt: return Familia::Inteiro;
    case TipoDado::String:
    case TipoDado::Memo:
    case TipoDado::FixedChar:
    case TipoDado::WideString:
    case TipoDado::WideMemo:
    case TipoDado::FixedWideChar:
    case TipoDado::Guid:
    case TipoDado::Xml: return Familia::Texto;
    case TipoDado::Float:
    case TipoDado::SingleFloat:
    case TipoDado::Currency:
    case TipoDado::Decimal: return Familia::Real;
    case TipoDado::DateTime: return Familia::Data;
    case TipoDado::Boolean: return Familia::Logico;
    case TipoDado::Blob: return Familia::Bytes;
    default: return Familia::Outra;
  }
}

// Same family is accepted. Beyond that, only an integer delta value into a Real field and a
// boolean delta value into an integer field are accepted; a float into an Integer field is
// refused.
bool Compativel(TipoDado doCampo, TipoDado doDelta) {
  const Familia c = FamiliaDe(doCampo), d = FamiliaDe(doDelta);
  if (c == Familia::Outra || d == Familia::Outra) return false;
  if (c == d) return true;
  // Numbers may cross between integer and fractional kinds.
  return (c == Familia::Real && d == Familia::Inteiro) || (c == Familia::Inteiro && d == Familia::Logico);
}

// A delta checked against its dataset: for every logged field, the schema's field.
struct DeltaVerificado {
  // Points into the schema, which must outlive this result.
  const DatasetEsquema* dataset = nullptr;
  std::vector<const CampoEsquema*> campos;  // parallel to Delta::campos
  int chave = -1;                           // index of the key among the logged fields
};

// An unknown dataset is refused even when the delta is empty; an empty delta then skips every
// other check. Logged fields must exist, must not be calculated, must accept the delta's type and
// must not repeat. Repeats are found by comparing schema pointers, so two names resolving to one
// field count as a repeat. If several logged fields are keys, the last one found is used.
DeltaVerificado Verifica(const EsquemaServico& esquema, const Delta& delta) {
  DeltaVerificado v;
  v.dataset = esquema.Dataset(delta.nome);
  if (v.dataset == nullptr) Recusa("Dataset desconhecido: " + delta.nome);
  if (delta.mudancas.empty()) return v;
  if (!v.dataset->Atualizavel()) Recusa("O dataset " + v.dataset->nome + " não aceita alterações");
  for (std::size_t j = 0; j < delta.campos.size(); ++j) {
    const auto& cd = delta.campos[j];
    const CampoEsquema* c = v.dataset->Campo(cd.nome);
    if (c == nullptr || c->calculado) Recusa("Campo desconhecido no dataset " + v.dataset->nome + ": " + cd.nome);
    if (!Compativel(c->tipo, cd.tipo)) {
      Recusa("O campo " + c->nome + " do dataset " + v.dataset->nome + " não aceita valores do tipo " +
             std::string(dataset::NomeTipo(cd.tipo)));
    }
    for (std::size_t k = 0; k < j; ++k) {
      if (v.campos[k] == c) Recusa("Campo repetido no delta de " + v.dataset->nome + ": " + cd.nome);
    }
    v.campos.push_back(c);
    if (c->chave) v.chave = static_cast<int>(j);
  }
  // Key names only need to exist in the dataset.
  for (const auto& k : delta.chaves) {
    if (v.dataset->Campo(k) == nullptr) Recusa("Campo desconhecido no dataset " + v.dataset->nome + ": " + k);
  }
  if (v.chave < 0) Recusa("O delta de " + v.dataset->nome + " não traz o campo chave");
  for (const auto& m : delta.mudancas) {
    const auto t = static_cast<std::int32_t>(m.tipo);
    if (t < 0 || t > 2) Recusa("Tipo de alteração desconhecido no delta de " + v.dataset->nome);
    // Each half must have one entry per logged field, which lets later code index them by field
    // position without checks.
    if (m.antigos.size() != delta.campos.size() || m.novos.size() != delta.campos.size()) {
      Recusa("Alteração malformada no delta de " + v.dataset->nome);
    }
  }
  return v;
}

// Counts code points, not bytes, stepping with ProximoCodigoUtf8: "ação" is 6 bytes but 4
// characters.
std::size_t Caracteres(const std::string& utf8) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++n) data::ProximoCodigoUtf8(utf8, pos);
  return n;
}

// A value of the delta as the database takes it for field `c`.
data::Value ValorBanco(const CampoEsquema& c, const Valor& v) {
  if (v.Nulo()) return {};
  switch (FamiliaDe(c.tipo)) {
    case Familia::Inteiro: {
      std::int64_t i = 0;
      if (auto* p = std::get_if<std::int64_t>(&v.v)) {
        i = *p;
      } else if (auto* u = std::get_if<std::uint64_t>(&v.v)) {
        if (*u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
          throw FalhaMudanca("Valor fora da faixa no campo " + c.nome);
        }
        i = static_cast<std::int64_t>(*u);
      } else if (auto* b = std::get_if<bool>(&v.v)) {
        i = *b ? 1 : 0;
      }
      // Only LargeInt and LargeAutoInc take 64-bit values; 3000000000 into an Integer or Cardinal
      // field is a change failure.
      const bool largo = c.tipo == TipoDado::LargeInt || c.tipo == TipoDado::LargeAutoInc;
      if (!largo && (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())) {
        throw FalhaMudanca("Valor fora da faixa no campo " + c.nome);
      }
      return data::Value::Integer(i);
    }
    case Familia::Texto: {
      const std::string* s = std::get_if<std::string>(&v.v);
      const std::string texto = s != nullptr ? *s : std::string();
      // A size of 0 means no limit. With size 3, "ação" has 4 characters and fails the change.
      if (c.tamanho > 0 && Caracteres(texto) > static_cast<std::size_t>(c.tamanho)) {
        throw FalhaMudanca("O valor do campo " + c.nome + " passa de " + std::to_string(c.tamanho) + " caracteres");
      }
      return data::Value::Text(texto);
    }
    case Familia::Real:
      if (auto* d = std::get_if<double>(&v.v)) return data::Value::Real(*d);
      if (auto* i = std::get_if<std::int64_t>(&v.v)) return data::Value::Real(static_cast<double>(*i));
      return data::Value::Real(0);
    case Familia::Data:
      // Dates are stored as ISO text made from the day count.
      if (auto* d = std::get_if<double>(&v.v)) return data::Value::Text(data::TextoIsoDataHora(*d));
      return {};
    case Familia::Logico:
      if (auto* b = std::get_if<bool>(&v.v)) return data::Value::Integer(*b ? 1 : 0);
      return {};
    case Familia::Bytes:
      if (auto* s = std::get_if<std::string>(&v.v)) return data::Value::Blob(*s);
      return {};
    default: return {};
  }
}

// Applies single changes of one verified delta. It keeps references to the connection, schema and
// verification, so it must not outlive them. It looks commands up by prefix plus dataset name.
class Aplicador {
 public:
  Aplicador(data::Connection& conexao, const EsquemaServico& esquema, const DeltaVerificado& v)
      : conexao_(conexao), esquema_(esquema), v_(v), d_(*v.dataset) {}

  void Aplica(const Mudanca& m) {
    switch (m.tipo) {
      case TipoMudanca::Insercao: Insere(m); break;
      case TipoMudanca::Alteracao: Altera(m); break;
      case TipoMudanca::Exclusao: Exclui(m); break;
    }
  }

 private:
  // A missing command throws logic_error, not FalhaMudanca, so AplicaDelta rolls back and the call
  // fails.
  const ComandoEsquema& Comando(const std::string& prefixo) const {
    const ComandoEsquema* c = esquema_.Comando(prefixo + d_.nome);
    if (c == nullptr) throw std::logic_error("o esquema não tem o comando " + prefixo + d_.nome);
    return *c;
  }

  // Index of a stored field among the delta's logged fields, or -1.
  int NoDelta(const CampoEsquema& c) const {
    for (std::size_t j = 0; j < v_.campos.size(); ++j) {
      if (v_.campos[j] == &c) return static_cast<int>(j);
    }
    return -1;
  }

  const CampoEsquema& CampoChave() const { return *v_.campos[v_.chave]; }

  // Only deletions fall back to the new key when the old one is absent; updates require the
  // original key.
  data::Value ChaveAntiga(const Mudanca& m, bool aceitaNova) const {
    const Valor* k = &m.antigos[v_.chave];
    if (k->Nulo() && aceitaNova) k = &m.novos[v_.chave];
    if (k->Nulo()) throw FalhaMudanca("A alteração não traz o valor original do campo " + CampoChave().nome);
    return ValorBanco(CampoChave(), *k);
  }

  // With exigeLinha, zero affected rows fails the change, since the key matched nothing.
  void Executa(const ComandoEsquema& c, const data::Params& params, bool exigeLinha) {
    const data::Result r = conexao_.Execute(c.sql, params);
    if (exigeLinha && r.affected == 0) throw FalhaMudanca("Registro não encontrado em " + d_.tabelaAtualizacao);
  }

  // Every non-calculated field gets a parameter; fields the delta does not log are bound as null.
  void Insere(const Mudanca& m) {
    data::Params params;
    for (const auto& c : d_.campos) {
      if (c.calculado) continue;
      const int j = NoDelta(c);
      params.push_back({c.nome, j < 0 ? data::Value() : ValorBanco(c, m.novos[j])});
    }
    Executa(Comando("Insert_"), params, false);
  }

  // Reads the stored row so fields the change omits keep their values. For each field, a non-null
  // new value replaces the stored one. A null new value with a non-null old value clears the
  // field. Otherwise the stored value is kept.
  void Altera(const Mudanca& m) {
    const data::Value chave = ChaveAntiga(m, false);
    // The stored row gives the fields the change does not carry.
    std::string colunas;
    for (const auto& c : d_.campos) {
      if (!c.calculado) colunas += (colunas.empty() ? "" : ", ") + c.nome;
    }
    const data::Result atual = conexao_.Execute("select " + colunas + " from " + d_.tabelaAtualizacao + " where " +
                                                    CampoChave().nome + " = :chave",
                                                {{"chave", chave}});
    if (atual.rows.empty()) throw FalhaMudanca("Registro não encontrado em " + d_.tabelaAtualizacao);
    data::Params params;
    std::size_t coluna = 0;
    for (const auto& c : d_.campos) {
      if (c.calculado) continue;
      const int j = NoDelta(c);
      // coluna advances over the same non-calculated fields, in the same order as the select list
      // built above, so the indices line up.
      data::Value valor = atual.rows[0][coluna++];
      if (j >= 0 && !m.novos[j].Nulo()) {
        valor = ValorBanco(c, m.novos[j]);
      } else if (j >= 0 && !m.antigos[j].Nulo()) {
        valor = data::Value();
      }
      params.push_back({c.nome, std::move(valor)});
    }
    // The original key goes in OLD_<key>, so an update can also change the key itself.
    params.push_back({"OLD_" + CampoChave().nome, chave});
    Executa(Comando("Update_"), params, true);
  }

  void Exclui(const Mudanca& m) {
    Executa(Comando("Delete_"), {{"OLD_" + CampoChave().nome, ChaveAntiga(m, true)}}, true);
  }

  data::Connection& conexao_;
  const EsquemaServico& esquema_;
  const DeltaVerificado& v_;
  const DatasetEsquema& d_;
};

// Sets the outcome the answer reports for one change.
void Marca(Mudanca& m, SituacaoMudanca s, std::string mensagem) {
  m.situacao = s;
  m.mensagem = std::move(mensagem);
}

// Runs all changes of a delta in one transaction and stops at the first that fails. Any failure,
// including a failed commit, rolls back everything, so the delta is applied entirely or not at
// all.
void AplicaDelta(data::Connection& conexao, const EsquemaServico& esquema, Delta& delta, const DeltaVerificado& v) {
  if (delta.mudancas.empty()) return;
  Aplicador aplicador(conexao, esquema, v);
  // falha == size means no change failed.
  std::size_t falha = delta.mudancas.size();
  std::string motivo;
  bool falhou = false;
  conexao.Begin();
  try {
    for (std::size_t i = 0; i < delta.mudancas.size(); ++i) {
      try {
        aplicador.Aplica(delta.mudancas[i]);
      } catch (const FalhaMudanca& e) {
        motivo = e.what();
        falhou = true;
      } catch (const data::ConnectionError&) {
        throw;
      } catch (const data::EDatabaseError& e) {
        motivo = e.what();
        falhou = true;
      }
      if (falhou) {
        falha = i;
        break;
      }
    }
  } catch (...) {
    // Not a refusal of one change (the connection is gone, a fault of the
    // schema): the delta leaves nothing behind and the call fails.
    try {
      if (conexao.InTransaction()) conexao.Rollback();
    } catch (...) {
    }
    throw;
  }
  // Only after a successful commit are all changes marked Resolvida.
  if (falha == delta.mudancas.size()) {
    try {
      conexao.Commit();
      for (auto& m : delta.mudancas) Marca(m, SituacaoMudanca::Resolvida, "");
      return;
    } catch (const data::EDatabaseError& e) {
      motivo = std::string("A gravação falhou: ") + e.what();
    }
  }
  try {
    if (conexao.InTransaction()) conexao.Rollback();
  } catch (const data::EDatabaseError&) {
    // Nothing was committed; the connection's own check repairs it.
  }
  // Reached when the commit failed: every change carries the same reason.
  if (falha == delta.mudancas.size()) {
    for (auto& m : delta.mudancas) Marca(m, SituacaoMudanca::Falhou, motivo);
    return;
  }
  // For example, with three changes where the second (recId 7) fails, the first is marked undone
  // because of record 7, the second gets the reason, and the third is marked not processed.
  const std::string registro = std::to_string(delta.mudancas[falha].recId);
  for (std::size_t i = 0; i < delta.mudancas.size(); ++i) {
    if (i < falha) {
      Marca(delta.mudancas[i], SituacaoMudanca::Falhou,
            "Alteração desfeita: a alteração do registro " + registro + " falhou: " + motivo);
    } else if (i == falha) {
      Marca(delta.mudancas[i], SituacaoMudanca::Falhou, motivo);
    } else {
      Marca(delta.mudancas[i], SituacaoMudanca::Falhou,
            "Alteração não processada: a alteração do registro " + registro + " falhou");
    }
  }
}

}  // namespace

// A decoding fault is refused with its byte offset.
std::string AplicaDeltas(data::Connection& conexao, const EsquemaServico& esquema, std::string_view requisicao) {
  dataset::StreamBin2 stream;
  wire::ErroDecodificacao erro;
  if (!dataset::LeStreamBin2(requisicao, stream, erro)) {
    Recusa("Delta inválido: " + erro.oque + " (byte " + std::to_string(erro.onde) + ")");
  }
  std::vector<DeltaVerificado> verificados;
  for (const auto& e : stream.elementos) {
    const Delta* delta = std::get_if<Delta>(&e);
    // A single dataset element refuses the whole request.
    if (delta == nullptr) Recusa("Delta inválido: o pedido traz um dataset em vez de um delta");
    verificados.push_back(Verifica(esquema, *delta));
  }
  // Each delta commits on its own, so a later delta's failure does not undo an earlier one.
  for (std::size_t i = 0; i < stream.elementos.size(); ++i) {
    AplicaDelta(conexao, esquema, std::get<Delta>(stream.elementos[i]), verificados[i]);
  }
  dataset::EscritorBin2 w;
  // The answer is the request's deltas, now carrying each change's situation and message.
  for (const auto& e : stream.elementos) w.Escreve(std::get<Delta>(e));
  return w.Conclui();
}

}  // namespace kalmoro::services::dataset_service
