/*
 * Describes the library parameters in kParametros. Each entry gives a parameter's number, the
 * column it reads, the table it comes from and its value type. DefinicaoParamBib finds an entry
 * through an index built on first use. SqlParamBib turns the entry into a SELECT against
 * bibliotecas, cfgbib, CfgBib_Web or cidades joined to bibliotecas. ParamBib runs that SELECT with
 * the query function matching the type and wraps the result in a ValorParamBib, a tagged value
 * that converts between integer, text, fraction, date and logical forms.
 */
#include "data/param_bib.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "data/dialect.h"
#include "data/query.h"

namespace kalmoro::data {
namespace {

// One-letter aliases that keep the rows of the table short.
constexpr FonteParam L = FonteParam::Biblioteca;
constexpr FonteParam C = FonteParam::CfgBib;
constexpr FonteParam W = FonteParam::CfgBibWeb;
constexpr TipoParam Int = TipoParam::Inteiro;
constexpr TipoParam Txt = TipoParam::Texto;
constexpr TipoParam Frac = TipoParam::Fracionario;
constexpr TipoParam Data = TipoParam::DataHora;

// clang-format off
constexpr DefParamBib kParametros[] = {
    {0, "San_Devedores", L, Int},
    {1, "ED_Domingos", L, Int},
    {2, "ED_Sabados", L, Int},
    {3, "ED_Msg_Pgto", L, Int},
    {4, "San_Tem_Multa", L, Int},
    {5, "San_Tem_Bloqueio", L, Int},
    {6, "San_Carencia", L, Int},
    {7, "San_Multa_Dias", L, Int},
    {8, "San_Bloq_Dias", L, Int},
    {9, "ED_Rec_Empr", L, Int},
    {10, "ED_Rec_Tipo", L, Int},
    {11, "ED_Rec_2Vias", L, Int},
    {12, "ED_Rec_Formato", L, Int},
    {13, "ED_Rec_Msg", L, Txt},
    {14, "ED_Rec_Dev", L, Int},
    {15, "Res_Rec", L, Int},
    {16, "Res_Rec_Tipo", L, Int},
    {17, "Res_Exs_Disp", C, Int},
    // 18 has no query.
    {19, "RES_LEMBRETE_DEV", L, Int},
    {20, "RES_EMAIL", L, Int},
    {21, "RES_PER", C, Int},
    {22, "Res_Bib_Dif_Usu", C, Int},
    {23, "Res_Bib_Indica", C, Int},
    {24, "Ser_Rec_Tipo", L, Int},
    {25, "Nada_Consta_Rec_Tipo", L, Int},
    {26, "Etiq_Usu", L, Txt},
    {27, "Etiq_Ex", L, Txt},
    {28, "Etiq_Ex_Modelo", L, Int},
    {29, "Etiq_Cod_Barras", C, Int},
    {30, "Etiq_Ex_Cod_Barra", L, Int},
    {31, "Etiq_Ex_Classific", L, Int},
    {32, "Etiq_Ex_titulo", L, Int},
    {33, "Etiq_Ex_Tombo", L, Int},
    {34, "Etiq_Ex_Sequencia", L, Int},
    {35, "Etiq_Ex_PHA", L, Int},
    {36, "Etiq_Ex_Edicao", L, Int},
    {37, "Etiq_Ex_Volume", L, Int},
    {38, "descricao", FonteParam::Cidade, Txt},
    {39, "Cmp_Pad_Bairro", C, Int},
    {40, "Cmp_Pad_Cidade", C, Int},
    {41, "Cmp_Pad_Colecao", C, Int},
    {42, "Cmp_Pad_Editora", C, Int},
    {43, "Cmp_Pad_Idioma", C, Int},
    {44, "Cmp_Pad_Local", C, Int},
    {45, "Cmp_Pad_Midia", C, Int},
    {46, "Cmp_Pad_Moeda", C, Int},
    {47, "Cmp_Pad_Tipo", C, Int},
    {48, "Marc_Classif_Tag", C, Txt},
    {49, "Marc_Classif_Subcampo", C, Txt},
    {50, "Marc_Formato_Imp", C, Int},
    {51, "Marc_Confirma_Imp", C, Int},
    {52, "Indexacao", C, Int},
    {53, "Email", L, Txt},
    {54, "Email_Retorno", L, Txt},
    {55, "Email_Host", L, Txt},
    {56, "Email_User_Id", L, Txt},
    {57, "Email_Password", L, Txt},
    {58, "Email_Autentica", L, Int},
    {59, "EMAIL_CFG_AQUISICOES", L, Int},
    {60, "Email_Aq", L, Txt},
    {61, "Email_Retorno_Aq", L, Txt},
    {62, "Email_Host_Aq", L, Txt},
    {63, "Email_User_Id_Aq", L, Txt},
    {64, "Email_Password_Aq", L, Txt},
    {65, "Email_Autentica_Aq", L, Int},
    {66, "Email_Bib", L, Txt},
    {67, "Ger_Tipo_Tombo", C, Int},
    {68, "DSI_Tipo_Envio", C, Int},
    {69, "Acad_Usa", C, Int},
    {70, "Estabelecimento", L, Int},
    {71, "MBIB_INC_EX_OUTRA_BIB", C, Int},
    {72, "GER_Check_Usu", L, Int},
    {73, "Rel_Pont_Ref_Bib", C, Int},
    {74, "Ger_Sug_Prox_Usu", C, Int},
    {75, "Ger_Exibe_DtDev_Terminal", C, Int},
    {76, "GER_bloqueia_Terminal", C, Int},
    {77, "Ger_Nt_Ficha", L, Int},
    {78, "Ger_Nt_Bus_Gerais", L, Int},
    {79, "Ger_Nt_Bus_Bib", L, Int},
    {80, "Ger_Nt_Bus_Cont", L, Int},
    {81, "Ger_Nt_Bus_Locais", L, Int},
    {82, "Exibe_Todos_Termos", C, Int},
    {83, "Exibe_Autor_Ent_Princ", C, Int},
    {84, "Usa_Senha_Emp", L, Int},
    {85, "Devolve_Dia_Util", L, Int},
    {86, "Sabado_Dia_Util", L, Int},
    {87, "Exclui_Reserva_Terminal", L, Int},
    {88, "USA_RM_EMPRESTIMO", C, Int},
    {89, "USA_RM_TERMINAL", C, Int},
    {90, "USA_RM_TERMINAL", C, TipoParam::Igual2},
    {91, "TipoEmp_Default", C, Int},
    {92, "TipoEmp_Circula", C, Int},
    {93, "Res_Email_Terminal", L, Int},
    {94, "Multa1_Hora", L, Frac},
    {95, "Multa2_Hora", L, Frac},
    {96, "Multa3_Hora", L, Frac},
    {97, "Tipo_Inventario", C, Int},
    {98, "Tipo_Consulta_Local", C, Int},
    {99, "Tombo_Igual_CodBarras", C, Int},
    {100, "NDIV_Def", L, Int},
    {101, "NDIV_Material", L, Int},
    {102, "NDIV_Motivo", L, Int},
    {103, "TC_Solic_Cons", L, Int},
    {104, "TC_Solic_Cons_Msg", L, Txt},
    {105, "TC_Solic_Cons_Itens", L, Int},
    {106, "TC_RB_Email", L, Int},
    {107, "TC_RB_Imp", L, Int},
    {108, "TC_RB_Imp_Msg", L, Txt},
    {109, "TC_RB_Salvar", L, Int},
    {110, "TC_RB_Imp + TC_Solic_Cons", L, Int},
    {111, "TC_RB_Imp + TC_RB_Email + TC_RB_Salvar", L, Int},
    {112, "BUSCA_DEFAULT", L, Int},
    {113, "Hora_Msg", L, Int},
    {114, "USU_SENHA_SEGURANCA", L, Int},
    {115, "USU_SENHA_TAM", L, Int},
    {116, "USU_SENHA_TAM_MAX", L, Int},
    {117, "USU_SENHA_DIAS", L, Int},
    {118, "USU_SENHA_REUTILIZA", L, Int},
    {119, "USU_SENHA_TENTATIVAS", L, Int},
    {120, "USU_SENHA_LOGIN", L, Int},
    {121, "USU_SENHA_NUMERICA", L, Int},
    {122, "NIVEL_MIN_ESTOQUE", C, Int},
    {123, "ALERTA_ESTOQUE_BAIXO", C, Int},
    {124, "HORA_CONFIG_EMP", L, Int},
    {125, "REC_EMP_CHAVE", L, Int},
    {126, "REC_CHAVE_TIPO", L, Int},
    {127, "EMP_EX_IDENTICO", L, Int},
    {128, "LIMITA_EMP_HORA", L, Int},
    {129, "MAX_HORA_EMP_HORA", L, Data},
    {130, "EMAIL_EMPR", L, Int},
    {131, "EMAIL_REN", L, Int},
    {132, "EMAIL_DEV", L, Int},
    {133, "EMAIL_EMPR_AUTOATEND", L, Int},
    {134, "EMAIL_REN_AUTOATEND", L, Int},
    {135, "EMAIL_DEV_AUTOATEND", L, Int},
    {136, "ED_REC_EMPR_AUTOATEND", L, Int},
    {137, "ED_REC_DEV_AUTOATEND", L, Int},
    {138, "Solic_Cons", W, Int},
    {139, "Solic_Cons_Itens", W, Int},
    {140, "Solic_Cons_Msg", W, Txt},
    {141, "Solic_Impressao", W, Int},
    {142, "BIO_HABILITA_BIONEO", L, Int},
    {143, "BIO_SERVERNEO", L, Txt},
    {144, "BIO_PORTANEO", L, Txt},
    {145, "CHAVES_HISTORICO", L, Int},
    {146, "LISTAS_RECIBO", L, Int},
};
// clang-format on

// Number -> entry, built once from the table above.
const std::array<const DefParamBib*, kUltimoParamBib + 1>& Indice() {
  // Built once on first use as a function-local static. Numbers without an entry, such as 18, stay
  // null. Every entry's number must be at most kUltimoParamBib, because it indexes the array
  // unchecked.
  static const auto indice = [] {
    std::array<const DefParamBib*, kUltimoParamBib + 1> a{};
    for (const auto& d : kParametros) a[d.numero] = &d;
    return a;
  }();
  return indice;
}

// Rounding of a numeric value as the desktop clients do it: to nearest, halves to even.
int Arredonda(double v) {
  // The negated comparison also sends NaN to 0, along with anything outside the int range. Under
  // the default rounding mode nearbyint gives 2.5 → 2 and 3.5 → 4.
  if (!(v > std::numeric_limits<int>::min() && v < std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

std::span<const DefParamBib> TabelaParamBib() { return kParametros; }

const DefParamBib* DefinicaoParamBib(int numero) {
  // Out-of-range numbers and gaps in the table both give nullptr.
  if (numero < 0 || numero > kUltimoParamBib) return nullptr;
  return Indice()[numero];
}

ValorParamBib ValorParamBib::DeInteiro(int v) {
  ValorParamBib r;
  r.tipo_ = Tipo::Inteiro;
  // Integer, fraction, date-time and logical values all live in the one double numero_. Only text
  // uses texto_.
  r.numero_ = v;
  return r;
}

ValorParamBib ValorParamBib::DeTexto(std::string v) {
  ValorParamBib r;
  r.tipo_ = Tipo::Texto;
  r.texto_ = std::move(v);
  return r;
}

ValorParamBib ValorParamBib::DeFracionario(double v) {
  ValorParamBib r;
  r.tipo_ = Tipo::Fracionario;
  r.numero_ = v;
  return r;
}

ValorParamBib ValorParamBib::DeDataHora(TDateTime v) {
  ValorParamBib r;
  r.tipo_ = Tipo::DataHora;
  r.numero_ = v;
  return r;
}

ValorParamBib ValorParamBib::DeLogico(bool v) {
  ValorParamBib r;
  r.tipo_ = Tipo::Logico;
  // Stored as 1 or 0. AsInteger and AsFloat report true as -1.
  r.numero_ = v ? 1 : 0;
  return r;
}

int ValorParamBib::AsInteger() const {
  switch (tipo_) {
    case Tipo::Vazio: return 0;
    case Tipo::Inteiro: return static_cast<int>(numero_);
    case Tipo::Logico: return numero_ != 0 ? -1 : 0;
    case Tipo::Fracionario:
    case Tipo::DataHora: return Arredonda(numero_);
    case Tipo::Texto: {
      // Bytes up to ' ' are trimmed and one leading '+' is removed, because from_chars rejects a
      // sign of '+'. The whole remainder must parse: " +42 " gives 42, while "42abc", "3.0" or an
      // overflowing number gives 0.
      std::string_view s = texto_;
      while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
      while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
      if (!s.empty() && s.front() == '+') s.remove_prefix(1);
      int v = 0;
      const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
      return erro == std::errc() && fim == s.data() + s.size() ? v : 0;
    }
  }
  // Reached only with a tag outside the switch.
  return 0;
}

std::string ValorParamBib::AsString() const {
  switch (tipo_) {
    case Tipo::Vazio: return {};
    case Tipo::Texto: return texto_;
    case Tipo::Inteiro: return std::to_string(static_cast<int>(numero_));
    case Tipo::Logico: return numero_ != 0 ? "True" : "False";
    case Tipo::Fracionario: {
      std::string s = FormataReal(numero_);
      // Uses a decimal comma: a FormataReal result of "1.5" becomes "1,5".
      std::replace(s.begin(), s.end(), '.', ',');
      return s;
    }
    case Tipo::DataHora: {
      // A whole number carries no time of day, so it is shown as a date only.
      const bool soData = numero_ == std::floor(numero_);
      return FormataDataHora(soData ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss", numero_);
    }
  }
  return {};
}

double ValorParamBib::AsFloat() const {
  switch (tipo_) {
    case Tipo::Vazio: return 0;
    case Tipo::Texto: {
      // The reverse of AsString's decimal comma: "1,5" reads as 1.5. Unlike AsInteger it does not
      // trim, so " 1,5" gives 0.
      std::string s = texto_;
      std::replace(s.begin(), s.end(), ',', '.');
      double v = 0;
      const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
      return erro == std::errc() && fim == s.data() + s.size() ? v : 0;
    }
    case Tipo::Logico: return numero_ != 0 ? -1 : 0;
    default: return numero_;
  }
}

bool ValorParamBib::AsBoolean() const {
  // Only "True" and "true" are words for true. "TRUE" falls through to AsInteger, gives 0 and
  // reads as false.
  if (tipo_ == Tipo::Texto) return texto_ == "True" || texto_ == "true" || AsInteger() != 0;
  return numero_ != 0;
}

// Text is read as a number of days through AsFloat, not parsed as a date string.
TDateTime ValorParamBib::AsDateTime() const { return tipo_ == Tipo::Texto ? AsFloat() : numero_; }

std::string SqlParamBib(int numero, int biblioteca) {
  const DefParamBib* d = DefinicaoParamBib(numero);
  if (d == nullptr) return {};
  // The column text goes into the select list unchanged, so entries such as 110 and 111 select the
  // sum of several columns. biblioteca is used only by the bibliotecas and cidades sources.
  const std::string coluna = d->coluna;
  switch (d->fonte) {
    case FonteParam::Biblioteca:
      return "Select " + coluna + " from bibliotecas where codigo = " + std::to_string(biblioteca);
    case FonteParam::CfgBib: return "Select " + coluna + " from cfgbib";
    case FonteParam::CfgBibWeb: return "Select " + coluna + " from CfgBib_Web";
    case FonteParam::Cidade:
      return "Select c." + coluna + " from cidades c, bibliotecas b where b.codigo = " + std::to_string(biblioteca) +
             " and c.codigo = b.cidade";
  }
  return {};
}

ValorParamBib ParamBib(int numero, int biblioteca) {
  const DefParamBib* d = DefinicaoParamBib(numero);
  // An unknown number gives an empty value without running a query.
  if (d == nullptr) return {};
  const std::string sql = SqlParamBib(numero, biblioteca);
  switch (d->tipo) {
    case TipoParam::Inteiro: return ValorParamBib::DeInteiro(CountQuery(sql));
    case TipoParam::Texto: return ValorParamBib::DeTexto(StringQuery(sql));
    case TipoParam::Fracionario: return ValorParamBib::DeFracionario(FloatQuery(sql));
    case TipoParam::DataHora: return ValorParamBib::DeDataHora(DateQuery(sql));
    // True only when the query yields exactly 2, so entry 90 reads the same column as entry 89 but
    // as a yes/no value.
    case TipoParam::Igual2: return ValorParamBib::DeLogico(CountQuery(sql) == 2);
  }
  return {};
}

}  // namespace kalmoro::data
