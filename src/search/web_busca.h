#pragma once
// The searches of the web catalogue (Web_Consulta): the catalogue search,
// the authority search, the legislation search and the list of libraries.
//
// Unlike the Busca service, which hands back the names of its result tables,
// these answer with everything the front end needs to page through the
// results on its own: the number of results, the paging document
// (web_busca_paginas.h) of at most 1000 codes in the chosen order, and the
// record document of page 1 (fichas.h). Every result table a search makes
// is dropped before it answers, also when it ends with an error.
//
// Each call makes its own TDicionario and tables; nothing is shared, no
// lock is taken; safe from any thread.
#include <string>

#include "services/servlib/tipos.h"

namespace kalmoro::search {

inline constexpr int kLimitePaginacao = 1000;
inline constexpr int kTamanhoPaginaPortal = 10;
inline constexpr const char* kErroPesquisaWeb = "Desculpe, houve um erro durante a pesquisa.";
inline constexpr const char* kNenhumRegistro = "Nenhum registro encontrado!";

namespace sl = services::servlib;

// Pages of 10 for the portal, else NUM_RESULTADOS of CfgBib_Web.
int TamanhoPaginaWeb(bool bPortal);

sl::TBuscaWeb BuscaWeb(const sl::TParamBusca& Parametros, bool bPortal, bool bIP_Local);
sl::TBuscaWeb BuscaAutoridadeWeb(const std::string& sDescricao, int iTipo);
sl::TBuscaWeb BuscaLegislacaoWeb(const sl::TParamLeg& Parametros, bool bPortal);
// <Bibliotecas QTDE="n"><Biblioteca CODIGO=".." NOME=".."/>...: the active libraries.
std::string BuscaBiblioteca();

}  // namespace kalmoro::search
