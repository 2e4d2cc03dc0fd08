#pragma once
// The request of a word search as the engine of TDicionario takes it: up to
// five positions (field code, word text, phrase text) joined by four
// operators, the record mode and the filters on the work and its items; and
// the extra criteria of a search by classification, item or notes
// (`TCmpVorn`). Plain values, copied freely; no state of their own.
#include <array>
#include <string>

namespace kalmoro::search {

// Field codes of a position (`roCamposBusca`, plus 11 for the abstract).
enum CampoBusca : int {
  kNuloCampo = 0,
  kPalavraChaveCampo = 1,
  kTituloCampo = 2,
  kAssuntoCampo = 3,
  kAutorCampo = 4,
  kEditoraCampo = 5,
  kSerieCampo = 6,
  kIsbnIssnCampo = 7,
  kDgmCampo = 8,
  kLegislacaoCampo = 9,
  kIdiomaCampo = 10,
  kResumoCampo = 11,
};

// Boolean operators (`roOpBooleano`); operator i joins positions i and i+1.
enum OperadorBusca : int { kOpE = 0, kOpOu = 1, kOpNao = 2 };

// Record modes (`iSomenteArtigo`).
enum ModoRegistro : int { kObrasEArtigos = 0, kSoObras = 1, kSoArtigos = 2 };

inline constexpr int kPosicoesBusca = 5;
inline constexpr int kMaxTermosCampo = 30;

struct PedidoBusca {
  int tipoBusca = 0;  // 0 simple (operator 0 everywhere), else advanced; 1 also tests complexity
  std::array<int, kPosicoesBusca> campos{};
  int numCampos = 0;
  std::array<std::string, kPosicoesBusca> palavras;
  std::array<std::string, kPosicoesBusca> frases;
  std::array<int, kPosicoesBusca - 1> operadores{};
  bool aplicaCriterios = false;  // append the kept TCmpVorn criteria (Inst_BuscaEspecifica)
  int somenteArtigo = kObrasEArtigos;
  bool buscaSigiloso = false;
  int projeto = 0;
  int anoEdIni = 0;
  int anoEdFim = 0;
  int anoAquisicao = 0;
  int mesAquisicao = 0;
  int biblioteca = 0;
  int qtde = 0;  // row limit of each insert; 0 none
  int material = 0;
};

// The TCmpVorn texts the engine keeps (trimmed) and its material.
struct CriteriosBusca {
  std::string sClassificacao, sTombo, sNotas, sResumo, sCmpOpcEx, sTblOpcEx, sDataIni, sDataFim, opSQL, opSubSQL,
      sAnoIni, sAnoFim, sIdioma;
  int iMaterial = 0;
};

// What building a combined query found out about it.
struct InfoConsulta {
  bool frasesExatas = false;  // a keyword or title position with phrases
  bool semArtigos = false;    // an ISBN, optional-field or language position: no article pass
  bool usaMarc = false;       // the phrase check reads marc_obra: no article pass
  bool nega = false;          // simple search with operator NAO: the works outside the union
};

// The legislation filters of ExecutaBuscaLegislacao.
struct FiltroLegislacao {
  int iNorma = 0;
  std::string sNorma, sNumero, sOrgOrigem, sDtAssIni, sDtAssFim;
  int iDtAss = 0;  // 0 on, 1 up to, 2 from, 3 between the two dates
  std::string sEmenta, sTextoIntegral;
};

// The term limit: the message for the first of the five positions whose
// field holds more than 30 words and phrase words together (ignored words
// count too); "" when none. Limited are the keyword, title, subject and
// author fields, or in the legislation search keyword, subject and author.
std::string MensagemLimiteTermos(const PedidoBusca& pedido, bool legislacao);

}  // namespace kalmoro::search
