/*
 * Declares the ServLib types through X-macro lists, each list expanded by a helper macro that is
 * undefined right after use. KALMORO_ESTRUTURA turns a field list into a struct with
 * value-initialized members, a kNome string equal to the struct's name, and a defaulted ==. It
 * also emits two Visita overloads, const and non-const, that call v(name, type name, member) once
 * per field, in list order. ParaValor relies on the const Visita and DeValor on the non-const one.
 * Example: TMensagem expands to `Boolean Result{}; String sMsg{};`, and its Visita calls
 * v("Result", "Boolean", Result) then v("sMsg", "String", sMsg). A struct is declared only after
 * the structs it contains, so TParamBusca comes after TInteiro, TString and TCmpVorn. Each array
 * name becomes a plain std::vector alias of its element type.
 */
#pragma once
// The wire types of ServLib as plain C++ types: enumerations, structs and
// arrays, each declared once below. Every struct is written as a field list
// (name, wire type) from which the macro makes the C++ struct, a visitor over
// its fields, and (in catalogo_servlib.cpp) its wire description, so the
// three cannot drift apart. Fields are listed in declaration order; the wire
// order is the codec's business. Plain values: copy freely.
#include <cstdint>
#include <string>
#include <vector>

#include "services/wire/valor.h"

namespace kalmoro::services::servlib {

// The base types by their names in the service definition.
using Integer = std::int32_t;
using Double = double;
using Boolean = bool;
using DateTime = wire::DataHora;
using String = std::string;  // UTF-8 in memory
using Widestring = std::u16string;
using Binary = wire::Binario;

// ---- enumerations (ordinals from 0, in this order)
#define KALMORO_SERVLIB_ENUMERACOES(E)                                                                    \
  E(TipoAcesso, HTTP_ACESSO, TCP_ACESSO)                                                                  \
  E(roCamposBusca, NULO_CAMPO, PALAVRACHAVE_CAMPO, TITULO_CAMPO, ASSUNTO_CAMPO, AUTOR_CAMPO, EDITORA_CAMPO, \
    SERIE_CAMPO, ISBNISSN_CAMPO, DGM_CAMPO, LEGISLACAO_CAMPO, IDIOMA_CAMPO)                               \
  E(roOpBooleano, E_OP, OU_OP, NAO_OP)                                                                    \
  E(roTabelas, roTAB_CURSOS, roTAB_MATERIAL, roTAB_DISCIPLINAS, roTAB_IDIOMAS, roTAB_NORMAS)

// Each enumeration becomes an enum class with int32 underlying type, so its enumerators take
// ordinals 0, 1, 2… in list order. For example, roOpBooleano::OU_OP is 1 and
// TipoAcesso::TCP_ACESSO is 1. These are the ordinals that ParaValor casts into Enumerado and that
// DeValor casts back.
#define KALMORO_ENUMERACAO(nome, ...) \
  enum class nome : std::int32_t { __VA_ARGS__ };
// The list holds four entries, so this expansion yields exactly four enum classes: TipoAcesso,
// roCamposBusca, roOpBooleano and roTabelas.
KALMORO_SERVLIB_ENUMERACOES(KALMORO_ENUMERACAO)
#undef KALMORO_ENUMERACAO

// ---- structs: C(field, wire type) in declaration order
#define KALMORO_CAMPOS_ServidorRemoto(C)                                                                     \
  C(nome, String) C(endereco, String) C(porta, String) C(acesso, TipoAcesso) C(db, String) C(usuario, String) \
  C(senha, String) C(indice, Integer) C(codigo, Integer) C(pesquisa, Boolean)
#define KALMORO_CAMPOS_Usuario(C) C(nome, String) C(email, String) C(doc, String)
#define KALMORO_CAMPOS_TControle(C)                                                                       \
  C(CodObra, Integer) C(DescObra, String) C(DescMaterial, String) C(CodPer, Integer) C(DescPer, String) \
  C(CodLeg, Integer) C(DescLeg, String)
#define KALMORO_CAMPOS_sTControleEN(C)                                                                          \
  C(Status, Integer) C(Titulo, String) C(Codigo, String) C(Nome, String) C(DataEmp, DateTime) C(DataDev, DateTime) \
  C(EntBib, Boolean) C(CodigoPk, String) C(PrimaryCod, String)
#define KALMORO_CAMPOS_TInfoConexao(C)                                                                     \
  C(TipoConexao, String) C(TipoBase, String) C(Servidor, String) C(Porta, String) C(BaseDados, String) \
  C(NumDTA, Integer) C(UsuBase, String) C(SenhaBase, String)
#define KALMORO_CAMPOS_TMensagem(C) C(Result, Boolean) C(sMsg, String)
#define KALMORO_CAMPOS_TResultBusca(C) \
  C(Result, Integer) C(sListaObras, String) C(sListaArtigos, String) C(sMsgErro, String)
#define KALMORO_CAMPOS_TResultBuscaLeg(C) C(Result, Integer) C(sTabTemp, String) C(sMsgErro, String)
#define KALMORO_CAMPOS_TResultBuscaAut(C) C(Result, Integer) C(sTabTemp, String)
#define KALMORO_CAMPOS_TSetReservaWeb(C)                                                                  \
  C(Result, Boolean) C(iRes, Integer) C(sAno, String) C(sVolume, String) C(sNumero, String) \
  C(sVctoRes, String) C(sMensagem, String)
#define KALMORO_CAMPOS_TReservaLiberadaWeb(C) C(Result, Integer) C(iRes, Integer)
#define KALMORO_CAMPOS_TPodeReservar(C) C(Result, Boolean) C(iBiblioteca, Integer) C(sMsg, String)
#define KALMORO_CAMPOS_TCmpVorn(C)                                                                                \
  C(bBuscaEspecifica, Boolean) C(sClassificacao, String) C(sTombo, String) C(sNotas, String) C(sResumo, String) \
  C(sCmpOpcEx, String) C(sTblOpcEx, String) C(sDataIni, String) C(sDataFim, String) C(opSQL, String)          \
  C(opSubSQL, String) C(sAnoIni, String) C(sAnoFim, String) C(iMaterial, Integer) C(sIdioma, String)
#define KALMORO_CAMPOS_TUsuario(C)                                                                             \
  C(Ok, Boolean) C(sMsg, String) C(Codigo, Integer) C(Nome, String) C(Tipo, Integer) C(Biblioteca, Integer) \
  C(Bloqueio_SugAq, Integer) C(sEmail, String) C(Curso, Integer)
#define KALMORO_CAMPOS_TConfigGlobais(C)                                                                    \
  C(Dta_Versao, Integer) C(Dta_MultiBib, Integer) C(Dta_Marc, Integer) C(Dta_Juridico, Integer)          \
  C(Dta_DSI, Integer) C(Dta_Nome, String) C(Cfg_Academico, Integer) C(Cfg_UsaRM, Integer)                 \
  C(Cfg_Renova, Integer) C(Cfg_Reserva_Per, Integer) C(Cfg_Reserva_BibDifUsu, Integer)                    \
  C(Cfg_Reserva_IndicaBib, Integer) C(Cfg_Classif_Ex, Integer) C(Cfg_SugAq, Integer)                      \
  C(Cfg_Hab_Servicos, Integer) C(Cfg_Hab_Cat_Autoridades, Integer) C(Cfg_Hab_Bus_Leg, Integer)            \
  C(Cfg_Hab_Troca_Senha, Integer) C(Cfg_Hab_Envio_Email_MS, Integer) C(Cfg_Banner, String)                \
  C(Cfg_CSS_Tipo, Integer) C(Cfg_Midia_Hab_CGI, Integer) C(Cfg_Midia_Caminho_Virtual, String)            \
  C(Cfg_Midia_Caminho_Fisico, String) C(Cfg_Senha_Tam_Max, Integer) C(Cfg_Num_Resultados, Integer)      \
  C(Cfg_SO, Integer) C(Cfg_Smb_Dominio, String) C(Cfg_Smb_Login, String) C(Cfg_Smb_Senha, String)
#define KALMORO_CAMPOS_TBuscaWeb(C) C(Resultados, Integer) C(Mensagem, String) C(Paginacao, String) C(Fichas, String)
#define KALMORO_CAMPOS_TString(C) \
  C(Param0, String) C(Param1, String) C(Param2, String) C(Param3, String) C(Param4, String)
#define KALMORO_CAMPOS_TInteiro(C) \
  C(Param0, Integer) C(Param1, Integer) C(Param2, Integer) C(Param3, Integer) C(Param4, Integer)
#define KALMORO_CAMPOS_TParamBusca(C)                                                                         \
  C(iTipoBusca, Integer) C(aiCampos, TInteiro) C(iNumCampos, Integer) C(asPalavras, TString)                 \
  C(asFraseExata, TString) C(aiOperadores, TInteiro) C(iMaterial, Integer) C(iQtde, Integer) C(iBib, Integer) \
  C(iAnoEd_Ini, Integer) C(iAnoEd_Fim, Integer) C(CmpVorn, TCmpVorn) C(iProjeto, Integer)                   \
  C(Ordenacao, String) C(TipoOrdenacao, Integer)
#define KALMORO_CAMPOS_TParamLeg(C)                                                                          \
  C(aiCampos, TInteiro) C(iNumCampos, Integer) C(asPalavras, TString) C(asFraseExata, TString)              \
  C(aiOperadores, TInteiro) C(iQtde, Integer) C(iNorma, Integer) C(sNorma, String) C(sNumero, String)        \
  C(sOrgOrigem, String) C(sDtAssIni, String) C(sDtAssFim, String) C(iDtAss, Integer) C(sEmenta, String)      \
  C(sTextoIntegral, String) C(Ordenacao, String) C(TipoOrdenacao, Integer)
#define KALMORO_CAMPOS_TSugestao(C)                                                                          \
  C(sTitulo, String) C(sAutor, String) C(sEditora, String) C(sISBN, String) C(sObs, String) C(sAno, String) \
  C(sEdicao, String) C(sVolume, String) C(sQtde, String) C(sMaterial, String) C(sCurso, String)             \
  C(sSerie, String) C(sDisciplina, String) C(sNacional, String) C(sValor, String)
#define KALMORO_CAMPOS_TDadosPerArtigo(C)                                                                   \
  C(iArtigo, Integer) C(sAno, String) C(sArtigo, String) C(sNumero, String) C(sParte, String) \
  C(sTitulo, String) C(sVolume, String)
#define KALMORO_CAMPOS_TSolicConsulta(C) \
  C(Solic_Consulta, Integer) C(Solic_Consulta_Itens, Integer) C(Solic_Consulta_Msg, String) C(Solic_Impressao, Integer)
#define KALMORO_CAMPOS_TEndereco(C)                                                                  \
  C(sEndereco, String) C(sBairro, String) C(sCidade, String) C(sCep, String) C(sTelefone, String) \
  C(sEmail, String)
#define KALMORO_CAMPOS_TBiblioteca(C) C(Codigo, Integer) C(Descricao, String)
#define KALMORO_CAMPOS_TBibCurso(C) C(Resultados, Integer) C(Bibliografia, String) C(Codigos, String) C(Curso, String)

// Every struct, in an order where a struct comes after those it contains.
#define KALMORO_SERVLIB_ESTRUTURAS(S)                                                                  \
  S(ServidorRemoto) S(Usuario) S(TControle) S(sTControleEN) S(TInfoConexao) S(TMensagem) S(TResultBusca) \
  S(TResultBuscaLeg) S(TResultBuscaAut) S(TSetReservaWeb) S(TReservaLiberadaWeb) S(TPodeReservar)       \
  S(TCmpVorn) S(TUsuario) S(TConfigGlobais) S(TBuscaWeb) S(TString) S(TInteiro) S(TParamBusca)          \
  S(TParamLeg) S(TSugestao) S(TDadosPerArtigo) S(TSolicConsulta) S(TEndereco) S(TBiblioteca) S(TBibCurso)

#define KALMORO_MEMBRO(nome, tipo) tipo nome{};
#define KALMORO_VISITA(nome, tipo) v(#nome, #tipo, nome);
#define KALMORO_ESTRUTURA(T)                                                  \
  struct T {                                                                  \
    KALMORO_CAMPOS_##T(KALMORO_MEMBRO)                                        \
    static constexpr const char* kNome = #T;                                  \
    template <class V> void Visita(V&& v) { KALMORO_CAMPOS_##T(KALMORO_VISITA) } \
    template <class V> void Visita(V&& v) const { KALMORO_CAMPOS_##T(KALMORO_VISITA) } \
    bool operator==(const T&) const = default;                                \
  };
KALMORO_SERVLIB_ESTRUTURAS(KALMORO_ESTRUTURA)
#undef KALMORO_ESTRUTURA
#undef KALMORO_VISITA
#undef KALMORO_MEMBRO

// ---- arrays (variable length): A(name, element type)
#define KALMORO_SERVLIB_ARRANJOS(A) \
  A(roasPalavras, String) A(roaiCamposBusca, roCamposBusca) A(roaiOpBooleano, roOpBooleano) A(roBiblioteca, TBiblioteca)

#define KALMORO_ARRANJO(nome, elemento) using nome = std::vector<elemento>;
KALMORO_SERVLIB_ARRANJOS(KALMORO_ARRANJO)
#undef KALMORO_ARRANJO

}  // namespace kalmoro::services::servlib
