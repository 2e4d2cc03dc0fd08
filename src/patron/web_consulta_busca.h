#pragma once
// The search and result-page operations of the `Web_Consulta` facade:
// BuscaWeb, BuscaAutoridade, BuscaLegislacao, BuscaBiblioteca, MontaFichas
// and MontaFichasAutoridade. Each is a thin entry into the web search
// (search/web_busca.h) and the record documents (search/fichas.h).
namespace kalmoro::patron {

// Registers the six operations on ServLib (start-up, before the listeners
// open). Safe to call more than once.
void RegistraWebConsultaBusca();

}  // namespace kalmoro::patron
