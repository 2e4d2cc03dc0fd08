/*
 * Builds a readable text of a web search's terms and writes one row of Acesso per search when
 * CfgBib_Web asks for it. TextoTermos walks the positions that have a field and joins an operator,
 * the field's caption and the trimmed words and phrases. RegistraAcesso reads SALVA_LOGS and
 * inserts the row stamped with the server's date and time.
 */
#include "search/web_busca_acesso.h"

#include "data/dialect.h"
#include "data/query.h"
#include "data/texto.h"
#include "search/busca_texto.h"

namespace kalmoro::search {
namespace {

const char* NomeOperador(int op) {
  switch (op) {
    case kOpE: return "E";
    case kOpOu: return "OU";
    case kOpNao: return "E NÃO";
    default: return "";
  }
}

const char* NomeCampo(int campo) {
  static const char* const kNomes[] = {"Sem campo definido", "Palavra-chave", "Título", "Assunto",
                                       "Autor",              "Editora",       "Série",  "ISBN/ISSN",
                                       "DGM",                "Legislação",    "Idioma", "Resumo"};
  // Codes outside 0 to kResumoCampo get an empty caption instead of reading past the table.
  return campo >= 0 && campo <= kResumoCampo ? kNomes[campo] : "";
}

}  // namespace

std::string TextoTermos(const std::array<std::string, kPosicoesBusca>& palavras,
                        const std::array<std::string, kPosicoesBusca>& frases,
                        const std::array<int, kPosicoesBusca - 1>& operadores,
                        const std::array<int, kPosicoesBusca>& campos, int tipoBusca) {
  std::string texto;
  for (int i = 0; i < kPosicoesBusca; ++i) {
    if (campos[i] == kNuloCampo) continue;
    // In a simple search (tipoBusca 0) every position uses operator 0; otherwise position i takes
    // the operator stored at i - 1.
    if (i > 0) texto += std::string(" ") + NomeOperador(tipoBusca == 0 ? operadores[0] : operadores[i - 1]);
    // Trimming drops the leading blank before the first caption, so the text begins with the
    // caption itself.
    texto = Aparado(texto + " " + NomeCampo(campos[i])) + ": ";
    const std::string p = Aparado(palavras[i]);
    const std::string f = Aparado(frases[i]);
    texto += p;
    if (!p.empty() && !f.empty()) texto += "; ";
    texto += f;
  }
  return texto;
}

void RegistraAcesso(int resultados, const std::string& termos, bool bIP_Local) {
  const int salva = data::CountQuery("Select SALVA_LOGS from CfgBib_Web");
  // A SALVA_LOGS of 0 or less turns logging off.
  if (salva <= 0) return;
  const std::string tipo = salva == 2 && bIP_Local ? "0" : "1";
  data::ExecQuery("Insert into Acesso (data, tipo, RESULT, TERMOS)  Values(" +
                  data::DataHoraSQL(data::DataHoraServidor()) + ", " + tipo + ", " + std::to_string(resultados) +
                  ", " + data::Aspas(termos) + ")");
}

}  // namespace kalmoro::search
