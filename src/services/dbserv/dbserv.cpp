/*
 * Implements TDBServ's operations against a connection the instance opens on first use. Dataset
 * answers come from DASchema1 datasets through StreamDataset, from raw results through
 * EscreveResultado or StreamDeResultado, or field by field in GetArtigosSel. The queue, user and
 * configuration calls go through the data layer's query helpers rather than the instance
 * connection, and some of them turn caught database errors into 0 or false.
 */
#include "services/dbserv/dbserv.h"

#include <stdexcept>

#include "data/autoridade.h"
#include "data/dialect.h"
#include "data/erro_banco.h"
#include "data/param_bib.h"
#include "data/query.h"
#include "data/texto.h"
#include "data/versao.h"
#include "services/dataset/de_resultado.h"
#include "services/dataset_service/dados.h"
#include "services/dbserv/esquema_dbserv.h"
#include "services/erros.h"

namespace kalmoro::services::dbserv {
namespace {

using dataset::TipoDado;

// Class name reported with the error response when GetCodObras finds no Obra column.
constexpr const char* kClasseErroBanco = "EDatabaseError";

// Library codes of zero or below mean library 1: bib 0 or -5 reads library 1's parameter, and bib
// 3 reads library 3's.
int Biblioteca(std::int32_t bib) { return bib <= 0 ? 1 : bib; }

// A missing dataset is a fault of DASchema1, not of the request, so it raises logic_error rather
// than ErroServico.
const dataset_service::DatasetEsquema& DatasetObrigatorio(const char* nome) {
  const auto* d = DASchema1().Dataset(nome);
  if (d == nullptr) throw std::logic_error(std::string("DASchema1 sem o dataset ") + nome);
  return *d;
}

// The DESCRICAO of the authority of the article's link in `tabela` (autart,
// Assart) with the smallest sequencial.
std::string PrimeiraAutoridade(const char* tabela, std::int64_t artigo) {
  // The article number goes in as decimal digits. The subquery picks the link row with the lowest
  // sequencial for that article, and that row's authority DESCRICAO is returned.
  const std::string a = std::to_string(artigo);
  return data::StringQuery(std::string("Select A.DESCRICAO from Autoridades A, ") + tabela +
                           " T where T.ARTIGO = " + a + " and T.Autoridade = A.Codigo and T.sequencial = " +
                           "(select min(sequencial) from " + tabela + " where ARTIGO = " + a + ")");
}

}  // namespace

data::Connection& TDBServ::Conexao() {
  // Opened lazily and kept for the instance's lifetime, so every later call on this instance
  // shares one connection.
  if (!conexao_) conexao_ = data::ObtemConexao();
  return *conexao_;
}

const dataset_service::EsquemaServico& TDBServ::Esquema() const { return DASchema1(); }

std::string TDBServ::GetData(const std::string& pSQL, bool loadSchema, std::int32_t maxRecs) {
  data::Result r = Conexao().Execute(pSQL);
  // Rows past maxRecs are dropped only after the whole query has run; a negative maxRecs keeps all
  // of them.
  if (maxRecs >= 0 && r.rows.size() > static_cast<std::size_t>(maxRecs)) r.rows.resize(maxRecs);
  dataset::EscritorBin2 w;
  // Column names and types come from the result itself, not from a schema, and the dataset is
  // always named dataset.
  dataset::EscreveResultado(w, "dataset", r, loadSchema);
  return w.Conclui();
}

std::string TDBServ::DatasetDoEsquema(const char* nome, const char* parametro, std::int32_t valor) {
  // The one named parameter is bound as an integer. The schema block is never included, and rows
  // are not limited.
  return dataset_service::StreamDataset(Conexao(), DatasetObrigatorio(nome),
                                        {{parametro, data::Value::Integer(valor)}}, false);
}

std::string TDBServ::GetObras(std::int32_t codigo) { return DatasetDoEsquema("ObrasAll", "pCodigo", codigo); }
std::string TDBServ::GetAssobra(std::int32_t obra) { return DatasetDoEsquema("Assobra", "pObra", obra); }
std::string TDBServ::GetAutobra(std::int32_t obra) { return DatasetDoEsquema("Autobra", "pObra", obra); }
std::string TDBServ::GetFichaCirc(std::int32_t usuario) { return DatasetDoEsquema("FichaCirc", "pUsuario", usuario); }
std::string TDBServ::GetMidia(std::int32_t pCodigo) { return DatasetDoEsquema("Midia", "pCodigo", pCodigo); }
std::string TDBServ::GetReserva(std::int32_t pUsuario) { return DatasetDoEsquema("Reserva", "pUsuario", pUsuario); }
std::string TDBServ::GetPubCom(std::int32_t pObra) { return DatasetDoEsquema("PubCom", "pObra", pObra); }

std::string TDBServ::GetArtigos(const std::string& pSQL, std::int32_t pNumero) {
  const data::Result r = Conexao().Execute(pSQL, {{"pNumero", data::Value::Integer(pNumero)}});
  return dataset::StreamDeResultado(r, "Artigos");
}

std::string TDBServ::GetCodObras(const std::string& sql) {
  const data::Result r = Conexao().Execute(sql);
  // A result with more rows than kMaxCodObras answers kEstourou instead of a list.
  if (r.rows.size() > kMaxCodObras) return kEstourou;
  std::size_t obra = r.columns.size();
  for (std::size_t j = 0; j < r.columns.size(); ++j) {
    if (dataset_service::MesmoNome(r.columns[j].name, "Obra")) {
      obra = j;
      break;
    }
  }
  if (obra == r.columns.size()) throw ErroServico(kClasseErroBanco, "Numeros: Field 'Obra' not found");
  // The list starts with -1, so it is never empty: rows with Obra 7 and 9 give "-1, 7, 9".
  std::string lista = "-1";
  for (const auto& linha : r.rows) lista += ", " + linha[obra].AsText();
  return lista;
}

std::string TDBServ::GetArtigosSel(std::int32_t codigo) {
  const std::vector<dataset::Campo> campos = {
      {"Obra", TipoDado::Integer, 0},   {"Codigo", TipoDado::Integer, 0}, {"Titulo", TipoDado::String, 252},
      {"Pagina", TipoDado::String, 30}, {"Ano", TipoDado::String, 252},   {"Volume", TipoDado::String, 252},
      {"Numero", TipoDado::String, 252}, {"Autor", TipoDado::String, 252}, {"Assunto", TipoDado::String, 252}};
  const dataset::Esquema esquema = dataset::EsquemaPadrao(campos);
  dataset::EscritorBin2 w;
  w.IniciaDataset("GetArtigosSel", campos, &esquema);

  const auto& d = DatasetObrigatorio("ArtigosSel");
  const data::Result r = Conexao().Execute(d.sql, {{"pCodigo", data::Value::Integer(codigo)}});
  // Only the first row is written; an empty result still yields the dataset with its schema and no
  // rows.
  if (!r.rows.empty()) {
    dataset::Linha linha(campos.size());
    // The seven stored fields in the order of the dataset's statement.
    for (std::size_t j = 0; j < 7; ++j) linha[j] = dataset::ValorDoCampo(campos[j].tipo, r.rows[0][j]);
    // Column 1 is Codigo in the field list, the article code, and it selects the author and
    // subject descriptions below.
    const std::int64_t artigo = r.rows[0][1].AsInteger();
    linha[7] = PrimeiraAutoridade("autart", artigo);
    linha[8] = PrimeiraAutoridade("Assart", artigo);
    w.Linha(linha);
  }
  w.TerminaDataset();
  return w.Conclui();
}

std::int32_t TDBServ::InsereFila(const std::string& Nome, std::int32_t Usuario, std::int32_t Tipo,
                                 const std::string& Mesa) {
  const std::string data = data::DataSQL(data::DataServidor());
  std::string sql;
  // A zero Usuario leaves the Usuario column out of the insert entirely.
  if (Usuario != 0) {
    sql = "Insert into Filas (Nome, Usuario, Tipo_Lista, Mesa, Data) values (" + data::Aspas(Nome) + ", " +
          std::to_string(Usuario) + ", " + std::to_string(Tipo) + ", " + data::Aspas(Mesa) + ", " + data + ")";
  } else {
    sql = "Insert into Filas (Nome, Tipo_Lista, Mesa, Data) values (" + data::Aspas(Nome) + ", " +
          std::to_string(Tipo) + ", " + data::Aspas(Mesa) + ", " + data + ")";
  }
  // The code comes back with the row itself: another insertion running at
  // the same moment can never hand us its code.
  sql += " returning Codigo";
  try {
    const data::Result r = data::ExecQueryParams(sql, {});
    // When no row comes back, or the database raises an error, the answer is 0.
    if (r.rows.empty() || r.rows[0].empty()) return 0;
    return static_cast<std::int32_t>(r.rows[0][0].AsInteger());
  } catch (const data::EDatabaseError&) {
    return 0;
  }
}

bool TDBServ::InsereFilaObra(std::int32_t Fila, std::int32_t Obra, std::int32_t Exemplar, std::int32_t Artigo) {
  bool ok = false;
  // An Obra of 0 writes nothing and counts as failure. An Exemplar of 0, or an Artigo of 0 or -1,
  // leaves that column out.
  if (Obra != 0) {
    std::string colunas = "Fila, Obra", valores = std::to_string(Fila) + ", " + std::to_string(Obra);
    if (Exemplar != 0) {
      colunas += ", Exemplar";
      valores += ", " + std::to_string(Exemplar);
    }
    if (Artigo != 0 && Artigo != -1) {
      colunas += ", Artigo";
      valores += ", " + std::to_string(Artigo);
    }
    try {
      data::ExecQuery("Insert into Filas_Obras (" + colunas + ") values (" + valores + ")");
      ok = true;
    } catch (const data::EDatabaseError&) {
    }
  }
  // On failure the queue row Fila is itself deleted, so the queue is not left without its item.
  if (!ok) {
    try {
      data::ExecQuery("Delete from Filas where codigo = " + std::to_string(Fila));
    } catch (const data::EDatabaseError&) {
      // The answer is false either way; the query layer has logged it.
    }
  }
  return ok;
}

std::string TDBServ::GetNomeUsuario(std::int32_t& codigo) {
  // RM is a text column: the number is compared as text on every engine.
  const std::string rm = data::Aspas(std::to_string(codigo));
  // The first query's answer replaces the caller's codigo; when it comes back 0, the reply is "0"
  // and no name is read.
  codigo = data::CountQuery("Select codigo from Outrusu where RM = " + rm);
  if (codigo == 0) return "0";
  return data::StringQuery("Select Nome from Outrusu where RM = " + rm);
}

std::int32_t TDBServ::CfgBib_Int(std::int32_t oper, std::int32_t bib) {
  return data::ParamBib(oper, Biblioteca(bib)).AsInteger();
}

std::string TDBServ::CfgBib_Str(std::int32_t oper, std::int32_t bib) {
  return data::ParamBib(oper, Biblioteca(bib)).AsString();
}

servlib::TMensagem TDBServ::Valida_Versao(std::int32_t iAno, std::int32_t iMes, std::int32_t iServer,
                                          std::int32_t iBuild) {
  const data::Versao v = data::VersaoPrograma();
  servlib::TMensagem m;
  // The client's year must equal the program's major version, and the server build it requires
  // must not exceed the program's build. For example, major 24 with build 310 accepts iAno 24 with
  // iServer 300 but refuses iServer 311.
  if (iAno != v.major) {
    m.Result = false;
    m.sMsg = "Cliente está em versão diferente do servidor (Servidor = " + std::to_string(v.major) + ")!";
  } else if (iServer > v.build) {
    m.Result = false;
    m.sMsg = "O aplicativo requer uma versão superior do servidor de aplicação (Build mínimo = " +
             std::to_string(iServer) + ")!";
  } else {
    m.Result = true;
  }
  return m;
}

std::string TDBServ::GetInfoAdicionais(bool Autor, bool Subdivisao, bool Evento, std::int32_t iAutoridade) {
  return data::DescAutoridade(iAutoridade, 1);
}

}  // namespace kalmoro::services::dbserv
