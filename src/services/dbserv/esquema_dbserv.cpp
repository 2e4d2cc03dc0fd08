/*
 * Builds the DASchema1 description once. Each dataset gets a name, its select statement, its
 * integer parameters, its field list and a last member that only Servidor fills, with the table's
 * name. Monta pushes the datasets in a fixed order, then appends the insert/update/delete commands
 * the dataset service derives for each dataset that reports itself updatable. DASchema1 keeps the
 * result in a function-local static. The small builders fix each field's kind, and Colunas turns a
 * field list into the column list of a select.
 */
#include "services/dbserv/esquema_dbserv.h"

#include <string>
#include <vector>

namespace kalmoro::services::dbserv {
namespace {

using dataset::TipoDado;
using dataset_service::CampoEsquema;
using dataset_service::DatasetEsquema;
using dataset_service::EsquemaServico;
using dataset_service::ParametroEsquema;

// Field builders: integers are 32-bit, texts 8-bit strings of a size.
CampoEsquema I(const char* nome) { return {nome, TipoDado::Integer, 0}; }
// Same as I, but with the fourth member set to true; only the Codigo fields of the two server
// tables and of ObrasAll use it.
CampoEsquema K(const char* nome) { return {nome, TipoDado::Integer, 0, true}; }
// Without a size a text field is 252 long, as most titles and descriptions here are.
CampoEsquema S(const char* nome, int tamanho = 252) { return {nome, TipoDado::String, tamanho}; }
CampoEsquema D(const char* nome) { return {nome, TipoDado::DateTime, 0}; }
CampoEsquema M(const char* nome) { return {nome, TipoDado::Memo, 0}; }
// The fifth member set to true makes Colunas skip the field, so it is described to the client but
// never selected; only Reserva's Desc_Solicitacao and Fila use it.
CampoEsquema Calculado(const char* nome, int tamanho) { return {nome, TipoDado::String, tamanho, false, true}; }

// Every parameter of this schema is an integer.
ParametroEsquema P(const char* nome) { return {nome, TipoDado::Integer}; }

// The stored fields' names, for the statements that read all of them.
std::string Colunas(const std::vector<CampoEsquema>& campos, const std::string& prefixo = "") {
  // Names are joined with ", " and only between them, each with the prefix in front. For example,
  // {K("Codigo"), S("Titulo"), Calculado("X", 10)} with prefix "O." gives "O.Codigo, O.Titulo". An
  // empty list gives an empty string.
  std::string r;
  for (const auto& c : campos) {
    if (!c.calculado) r += (r.empty() ? "" : ", ") + prefixo + c.nome;
  }
  return r;
}

// The select is built from the same field list it describes, so adding a field here also adds it
// to the statement.
DatasetEsquema ObrasAll() {
  std::vector<CampoEsquema> campos = {
      K("Codigo"),        S("Titulo"),         I("Tipo"),          S("ISBN"),           I("Editora"),
      S("Classificacao"), I("Prazo"),          M("Abstract"),      I("Idioma"),         I("Colecao"),
      S("PHA"),           S("Subtitulo"),      I("Midia"),         S("Paginas"),        I("Ilustrado"),
      S("Tamanho"),       M("Notas"),          I("LocalPub"),      I("Norma"),          I("DSI_Envio"),
      S("Opc_Cmp1", 100), S("Opc_Cmp2", 100),  S("Opc_Cmp3", 100), S("Opc_Cmp4", 100),  I("Opc_Cmp6"),
      I("Opc_Cmp7"),      S("Serie_Vol", 10),  I("Nacional"),      I("Periodicidade"),  I("Area"),
      I("CodNum"),        I("Opc_Cmp5"),       S("CCN", 30),       I("CCN_Situacao"),   I("CCN_Situacao_Pub"),
      S("Ano_Inicio", 4), S("Ano_Termino", 4), I("Pais"),          S("CCN_Tipo_Pub", 30), S("CCN_Qualificado", 30),
      S("CCN_Secao_Des", 30), S("CCN_Secao_Tit", 30), I("CCN_Colecao"), I("CCN_Forma"), I("Ent_Princ"),
      S("classif_comp", 20), S("bibliodata", 20), I("SubSerie"),   S("Subserie_Vol", 20), S("Edicao", 30),
      S("Edicao_Comp", 30), S("Det_Fisicos"),  M("Tit_Outros"),    S("Classif_Outras"), I("Secao"),
      M("Respons"),       I("Meio_Fisico")};
  return {"ObrasAll", "select " + Colunas(campos) + " from Obras where codigo = :pCodigo", {P("pCodigo")}, campos, ""};
}

// The table read is the one named like the dataset, and ordem is appended as it is. It must
// therefore be empty or begin with a space, as " order by descricao" does. There are no
// parameters, so every row comes back.
DatasetEsquema Servidor(const char* nome, std::vector<CampoEsquema> campos, const char* ordem) {
  DatasetEsquema d{nome, "select " + Colunas(campos) + " from " + nome + ordem, {}, std::move(campos), nome};
  return d;
}

EsquemaServico Monta() {
  EsquemaServico e;
  e.nome = "DASchema1";
  auto& ds = e.datasets;
  ds.push_back({"Midia",
                "select Codigo, Descricao, Cmp1, Cmp2, Cmp3, Cmp4, Cmp5, Cmp6, Cmp7 from Midias where Codigo = :pCodigo",
                {P("pCodigo")},
                {I("Codigo"), S("Descricao", 30), S("Cmp1", 15), S("Cmp2", 15), S("Cmp3", 15), S("Cmp4", 15),
                 S("Cmp5", 15), S("Cmp6", 15), S("Cmp7", 15)},
                ""});
  // The inner join on Exemplar.Codnum = Artigos.Numero gives no row for an article whose issue has
  // no item.
  ds.push_back({"ArtigosSel",
                "select E.Obra, Artigos.Codigo, Artigos.Titulo, Artigos.Local as Pagina, E.Ano, E.Volume, E.Numero "
                "from Artigos join Exemplar E on E.Codnum = Artigos.Numero where Artigos.Codigo = :pCodigo",
                {P("pCodigo")},
                {I("Obra"), I("Codigo"), S("Titulo"), S("Pagina", 30), S("Ano"), S("Volume"), S("Numero")},
                ""});
  ds.push_back({"Artigos",
                "select Codigo, Numero, Titulo, Local, Data_Cadastro, DSI_Envio, Resumo from Artigos "
                "where Numero = :pNumero order by Titulo",
                {P("pNumero")},
                {I("Codigo"), I("Numero"), S("Titulo"), S("Local", 30), D("Data_Cadastro"), I("DSI_Envio"),
                 M("Resumo")},
                ""});
  // All four tables are inner-joined, so a loan shows only when its item, patron and work all
  // exist. Rows are ordered by the date it went out.
  ds.push_back({"FichaCirc",
                "select C.Numero, C.DataDev, C.DataEntr, C.DataSai, C.Usuario, C.Obra, E.Codigo, C.Exemplar, E.CodEx, "
                "U.Nome, O.Titulo from Circula C, Exemplar E, Outrusu U, Obras O "
                "where C.Exemplar = E.CodEx and C.Usuario = U.Codigo and C.Obra = O.Codigo "
                "and C.Usuario = :pUsuario order by C.DataSai",
                {P("pUsuario")},
                {I("Numero"), D("DataDev"), D("DataEntr"), D("DataSai"), I("Usuario"), I("Obra"), S("Codigo", 15),
                 I("Exemplar"), I("CodEx"), S("Nome", 45), S("Titulo")},
                ""});
  // The stored statement of this dataset carries a fixed condition.
  ds.push_back({"Exemplar",
                "select E.Codigo, E.CodEx, E.Numero, E.Ano, E.Reservado, E.Localizacao, E.Emprestavel, E.biblioteca, "
                "E.volume, E.codnum, L.descricao as Local, E.Suporte "
                "from Exemplar E left join Local L on L.Codigo = E.Localizacao where E.obra = 2",
                {},
                {S("Codigo", 15), I("CodEx"), S("Numero"), S("Ano"), I("Reservado"), I("Localizacao"),
                 I("Emprestavel"), I("biblioteca"), S("volume"), I("codnum"), S("Local"), I("Suporte")},
                ""});
  // Only secondary authors (Secundario = 1) come back. The left join keeps an author whose
  // function has no Func_Autor row, with a null Func_Autor.
  ds.push_back({"Autobra",
                "select A.Descricao, A.Codigo, Au.Autoridade, Au.Funcao, F.Descricao as Func_Autor, A.Tipo as Tipo_1 "
                "from Autores A join Autobra Au on Au.Autoridade = A.Codigo "
                "left join Func_Autor F on F.Codigo = Au.Funcao "
                "where Au.Obra = :pObra and Au.Secundario = 1",
                {P("pObra")},
                {S("Descricao"), I("Codigo"), I("Autoridade"), I("Funcao"), S("Func_Autor", 30), I("Tipo_1")},
                ""});
  ds.push_back({"Assobra",
                "select Autoridades.descricao, Assobra.autoridade from Autoridades, Assobra "
                "where Assobra.Autoridade = Autoridades.Codigo and Assobra.Obra = :pObra",
                {P("pObra")},
                {S("descricao"), I("autoridade")},
                ""});
  // The last two fields are calculated: they are described but not selected, so the client must
  // fill them.
  ds.push_back({"Reserva",
                "select O.Titulo, R.Codigo, R.DataReserva, R.VctoReserva, R.Obra, R.Usuario, R.Solicitacao "
                "from Obras O, Reserva R, Outrusu U "
                "where R.Obra = O.codigo and R.Usuario = U.Codigo and R.Usuario = :pUsuario",
                {P("pUsuario")},
                {S("Titulo"), I("Codigo"), D("DataReserva"), D("VctoReserva"), I("Obra"), I("Usuario"),
                 I("Solicitacao"), Calculado("Desc_Solicitacao", 30), Calculado("Fila", 10)},
                ""});
  ds.push_back(ObrasAll());
  ds.push_back({"PubCom",
                "select Codigo, Titulo from Pub_Com where Obra = :pObra order by Titulo",
                {P("pObra")},
                {I("Codigo"), S("Titulo")},
                ""});
  // Z_Servidor is ordered by descricao, while IB_Servidor passes an empty ordem and is read in the
  // database's order.
  ds.push_back(Servidor("Z_Servidor",
                        {K("Codigo"), S("Descricao"), S("Endereco", 100), S("Porta", 10), S("DB", 20),
                         I("Usa_Gerente"), I("Usa_Terminal"), S("Usuario", 20), S("Senha", 20)},
                        " order by descricao"));
  ds.push_back(Servidor("IB_Servidor",
                        {K("Codigo"), S("Descricao"), I("Titular"), S("Endereco", 100), S("Porta", 10), I("Acesso"),
                         I("Conv_Pesq"), I("Conv_Imp"), I("Conv_Emp"), I("emp_local"), I("emp_entrega"),
                         I("indisponivel"), S("email", 200)},
                        ""));
  // Commands are generated only for datasets that report Atualizavel. They are appended in dataset
  // order.
  for (const auto& d : ds) {
    if (!d.Atualizavel()) continue;
    for (auto& c : dataset_service::ComandosAtualizacao(d)) e.comandos.push_back(std::move(c));
  }
  return e;
}

}  // namespace

const EsquemaServico& DASchema1() {
  // A function-local static is initialized once even under concurrent first calls, so Monta runs
  // exactly once.
  static const EsquemaServico esquema = Monta();
  return esquema;
}

}  // namespace kalmoro::services::dbserv
