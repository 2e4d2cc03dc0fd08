/*
 * Renders a decoded stream either as text for people or as JSON. TextoValor turns one value into a
 * table cell according to its field type. Tabela lays the cells out in padded columns, measuring
 * width by ProximoCodigoUtf8 steps. FormataTabela walks the elements in order and builds one table
 * per dataset or delta. FormataJson builds one JSON object per element, and Json converts each
 * value so that dates, money and bytes keep a readable form.
 */
#include "services/dataset/formata.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/cp1252.h"
#include "data/tdatetime.h"

namespace kalmoro::services::dataset {
namespace {

std::string TextoData(double dias, bool iso) {
  const data::DataHora d = data::DecodificaDataHora(dias);
  char buf[48];
  // In the table form, midnight counts as a date without a time; the ISO form always carries the
  // time.
  const bool soData = d.hora == 0 && d.minuto == 0 && d.segundo == 0;
  if (iso) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.ano, d.mes, d.dia, d.hora, d.minuto,
                  d.segundo);
  } else if (soData) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.dia, d.mes, d.ano);
  } else {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.dia, d.mes, d.ano, d.hora, d.minuto,
                  d.segundo);
  }
  return buf;
}

std::string TextoMoeda(std::int64_t x) {
  char buf[48];
  const bool negativo = x < 0;
  // The magnitude is taken in unsigned arithmetic, so the most negative int64 does not overflow.
  // The amount is stored in ten-thousandths: -12345 prints as -1.2345 and 50 as 0.0050.
  const unsigned long long m = negativo ? 0ULL - static_cast<unsigned long long>(x) : x;
  std::snprintf(buf, sizeof buf, "%s%llu.%04llu", negativo ? "-" : "", m / 10000, m % 10000);
  return buf;
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigitos[] = "0123456789ABCDEF";
  std::string s;
  for (unsigned char b : bytes) {
    // Two uppercase hex digits per byte, high nibble first, so byte 10 becomes 0A.
    s += kDigitos[b >> 4];
    s += kDigitos[b & 15];
  }
  return s;
}

std::string Real(double d) {
  char buf[64];
  // Uses up to 15 significant digits in %g form: 0.1 prints as 0.1 and 1e20 as 1e+20.
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

bool Bytes(TipoDado t) {
  return t == TipoDado::Blob || t == TipoDado::Cursor;
}

std::size_t Largura(const std::string& s) {
  std::size_t n = 0;
  // Counts one per ProximoCodigoUtf8 step rather than one per byte.
  for (std::size_t pos = 0; pos < s.size(); ++n) data::ProximoCodigoUtf8(s, pos);
  return n;
}

std::string Ajusta(const std::string& s, std::size_t largura) {
  // A cell already at or beyond the width gets no padding; the min keeps the unsigned subtraction
  // from wrapping.
  return s + std::string(largura - std::min(largura, Largura(s)), ' ');
}

// Control characters would break the table's lines.
std::string UmaLinha(std::string s) {
  for (auto& c : s) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return s;
}

void Tabela(std::string& saida, const std::vector<std::string>& cabecalho,
            const std::vector<std::vector<std::string>>& linhas) {
  std::vector<std::size_t> larguras;
  // Each column is as wide as its widest cell, header included. For example, headers id and nome
  // with one row of 1 and Ana give widths 2 and 4, and the lines "id | nome", "---+-----" and "1
  // | Ana".
  for (const auto& c : cabecalho) larguras.push_back(Largura(c));
  for (const auto& l : linhas) {
    for (std::size_t j = 0; j < l.size(); ++j) larguras[j] = std::max(larguras[j], Largura(l[j]));
  }
  const auto escreve = [&](const std::vector<std::string>& celulas) {
    for (std::size_t j = 0; j < celulas.size(); ++j) {
      saida += j == 0 ? "" : " | ";
      saida += Ajusta(celulas[j], larguras[j]);
    }
    while (!saida.empty() && saida.back() == ' ') saida.pop_back();
    saida += '\n';
  };
  escreve(cabecalho);
  for (std::size_t j = 0; j < larguras.size(); ++j) {
    saida += j == 0 ? "" : "-+-";
    saida += std::string(larguras[j], '-');
  }
  saida += '\n';
  for (const auto& l : linhas) escreve(l);
}

nlohmann::json Json(TipoDado tipo, const Valor& valor) {
  // Null becomes JSON null before the type checks, so the std::get calls below only see set
  // values.
  if (valor.Nulo()) return nullptr;
  if (tipo == TipoDado::DateTime) return TextoData(std::get<double>(valor.v), true);
  // Currency is stored in ten-thousandths and is emitted as a double, so 12345 becomes 1.2345.
  if (tipo == TipoDado::Currency) return static_cast<double>(std::get<std::int64_t>(valor.v)) / 10000.0;
  if (Bytes(tipo)) return Hex(std::get<std::string>(valor.v));
  return std::visit(
      [](const auto& x) -> nlohmann::json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Decimal96>) {
          return TextoDecimal(x);
        } else if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else {
          // Remaining alternatives pass to the json constructor as they are.
          return x;
        }
      },
      valor.v);
}

nlohmann::json Json(const Linha& linha, const std::vector<TipoDado>& tipos) {
  auto a = nlohmann::json::array();
  // tipos is indexed by position, with one type per field of the row.
  for (std::size_t j = 0; j < linha.size(); ++j) a.push_back(Json(tipos[j], linha[j]));
  return a;
}

}  // namespace

std::string TextoValor(TipoDado tipo, const Valor& valor) {
  if (valor.Nulo()) return "NULL";
  switch (tipo) {
    case TipoDado::DateTime:
      return TextoData(std::get<double>(valor.v), false);
    case TipoDado::Currency:
      return TextoMoeda(std::get<std::int64_t>(valor.v));
    case TipoDado::Blob:
    case TipoDado::Cursor:
      // Bytes are shown only by their count, never as content.
      return "(" + std::to_string(std::get<std::string>(valor.v).size()) + " bytes)";
    default:
      break;
  }
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return UmaLinha(x);
        } else if constexpr (std::is_same_v<T, bool>) {
          return x ? "True" : "False";
        } else if constexpr (std::is_same_v<T, double>) {
          return Real(x);
        } else if constexpr (std::is_same_v<T, Decimal96>) {
          return TextoDecimal(x);
        } else if constexpr (std::is_same_v<T, std::monostate>) {
          return "NULL";
        } else {
          return std::to_string(x);
        }
      },
      valor.v);
}

std::string FormataTabela(const StreamBin2& stream) {
  std::string saida;
  for (const auto& elemento : stream.elementos) {
    // A blank line separates consecutive elements.
    if (!saida.empty()) saida += '\n';
    if (const auto* d = std::get_if<Dataset>(&elemento)) {
      saida += "dataset " + d->nome + ": " + std::to_string(d->linhas.size()) +
               (d->linhas.size() == 1 ? " linha\n" : " linhas\n");
      std::vector<std::string> cabecalho;
      for (const auto& c : d->campos) cabecalho.push_back(c.nome);
      std::vector<std::vector<std::string>> linhas;
      for (const auto& l : d->linhas) {
        std::vector<std::string> celulas;
        for (std::size_t j = 0; j < l.size(); ++j) celulas.push_back(TextoValor(d->campos[j].tipo, l[j]));
        linhas.push_back(std::move(celulas));
      }
      Tabela(saida, cabecalho, linhas);
    } else {
      const auto& delta = std::get<Delta>(elemento);
      saida += "delta " + delta.nome + ": " + std::to_string(delta.mudancas.size()) + " mudanças\n";
      // Both tables are indexed by the integer value of the change's type and state.
      static constexpr const char* kTipos[] = {"insert", "update", "delete"};
      static constexpr const char* kSituacoes[] = {"pendente", "resolvida", "falhou"};
      std::vector<std::string> cabecalho = {"RecID", "tipo", "situação", "mensagem"};
      for (const auto& c : delta.campos) cabecalho.push_back(c.nome);
      std::vector<std::vector<std::string>> linhas;
      for (const auto& m : delta.mudancas) {
        std::vector<std::string> celulas = {std::to_string(m.recId), kTipos[static_cast<int>(m.tipo)],
                                            kSituacoes[static_cast<int>(m.situacao)], UmaLinha(m.mensagem)};
        // A deletion shows its old values; other changes show their new values.
        const Linha& valores = m.tipo == TipoMudanca::Exclusao ? m.antigos : m.novos;
        for (std::size_t j = 0; j < valores.size(); ++j) {
          celulas.push_back(TextoValor(delta.campos[j].tipo, valores[j]));
        }
        linhas.push_back(std::move(celulas));
      }
      Tabela(saida, cabecalho, linhas);
    }
  }
  return saida;
}

std::string FormataJson(const StreamBin2& stream) {
  auto elementos = nlohmann::json::array();
  for (const auto& elemento : stream.elementos) {
    if (const auto* d = std::get_if<Dataset>(&elemento)) {
      nlohmann::json j = {{"elemento", "dataset"}, {"nome", d->nome}};
      std::vector<TipoDado> tipos;
      auto campos = nlohmann::json::array();
      for (const auto& c : d->campos) {
        // Dataset fields carry their size; the delta fields below do not.
        campos.push_back({{"nome", c.nome}, {"tipo", NomeTipo(c.tipo)}, {"tamanho", c.tamanho}});
        tipos.push_back(c.tipo);
      }
      j["campos"] = campos;
      auto linhas = nlohmann::json::array();
      for (const auto& l : d->linhas) linhas.push_back(Json(l, tipos));
      j["linhas"] = linhas;
      elementos.push_back(std::move(j));
    } else {
      const auto& delta = std::get<Delta>(elemento);
      nlohmann::json j = {{"elemento", "delta"},
                          {"nome", delta.nome},
                          {"chaves", delta.chaves},
                          {"reduzido", delta.reduzido}};
      std::vector<TipoDado> tipos;
      auto campos = nlohmann::json::array();
      for (const auto& c : delta.campos) {
        campos.push_back({{"nome", c.nome}, {"tipo", NomeTipo(c.tipo)}});
        tipos.push_back(c.tipo);
      }
      j["campos"] = campos;
      auto mudancas = nlohmann::json::array();
      for (const auto& m : delta.mudancas) {
        // The change type and state are emitted as their integer values.
        mudancas.push_back({{"tipo", static_cast<int>(m.tipo)},
                            {"recId", m.recId},
                            {"situacao", static_cast<int>(m.situacao)},
                            {"mensagem", m.mensagem},
                            {"antigos", Json(m.antigos, tipos)},
                            {"novos", Json(m.novos, tipos)}});
      }
      j["mudancas"] = mudancas;
      elementos.push_back(std::move(j));
    }
  }
  // Uses two-space indentation and keeps non-ASCII as is. Invalid UTF-8 is replaced instead of
  // throwing, so text in another encoding cannot abort the output.
  return elementos.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace kalmoro::services::dataset
