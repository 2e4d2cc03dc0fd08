#pragma once
// The Portuguese word lists the catalogue generator draws from, most common
// first (the draws give the first entries the highest frequencies).
// Constant data; safe from any thread.
#include <string>
#include <vector>

namespace kalmoro::gerador {

const std::vector<std::string>& PalavrasTitulo();   // nouns and adjectives of titles and abstracts
const std::vector<std::string>& Conectivos();       // short words between them ("de", "e", "para"...)
const std::vector<std::string>& Prenomes();
const std::vector<std::string>& Sobrenomes();
const std::vector<std::string>& Assuntos();          // subject headings
const std::vector<std::string>& Subdivisoes();       // topical subdivisions (650 x)
const std::vector<std::string>& Cidades();
const std::vector<std::string>& NomesEditoras();
const std::vector<std::string>& Instituicoes();      // corporate names
const std::vector<std::string>& NomesSeries();

}  // namespace kalmoro::gerador
