#pragma once
// The catalogue generator: N works (up to a few million) with stored MARC
// XML records, authorities with see-references, publishers with variant
// names, items spread over several libraries, and periodicals with issues
// and articles, all drawn from Portuguese word lists with Zipf-like
// frequencies. The same seed and N give the same rows.
//
// Writes into the database configured with data::ConfiguraBanco (SQLite or
// PostgreSQL), with multi-row inserts committed every few thousand works,
// after the highest codes already there (so it may add to an existing
// library). It does not index: the dictionary is TDicionario's job
// (kalmoro-admin reindex). One call at a time.
#include <cstdint>
#include <functional>
#include <string>

namespace kalmoro::gerador {

struct OpcoesGerador {
  std::int64_t obras = 1000;
  std::uint64_t semente = 1;
  int bibliotecas = 4;            // items go to libraries 1..bibliotecas (created when missing)
  double fracaoPeriodicos = 0.02;  // works that are periodicals with issues and articles
  int obrasPorTransacao = 2000;
};

struct ResumoGerador {
  std::int64_t obras = 0, autoridades = 0, exemplares = 0, numeros = 0, artigos = 0, editoras = 0;
  std::int64_t primeiraObra = 0, ultimaObra = 0;
};

// `progresso` is called after each commit with the works written so far.
ResumoGerador GeraCatalogo(const OpcoesGerador& opcoes,
                           const std::function<void(std::int64_t feitas)>& progresso = nullptr);

}  // namespace kalmoro::gerador
