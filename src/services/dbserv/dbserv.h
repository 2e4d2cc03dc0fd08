#pragma once
// TDBServ: the dataset service of the desktop clients. It hands out the
// datasets of its schema (DASchema1) and of the clients' own SQL as dataset
// streams, keeps reading queues (Filas), answers library parameters by
// number, checks the client's version against the server's and describes
// authorities. Besides these operations it answers the dataset-service
// operations over DASchema1 (services/dataset_service/operacoes.h).
//
// GetData, GetArtigos and GetCodObras run the SQL text the client sends: that
// is their job, as with ServSQL. Every other value from the client enters SQL
// as an integer, through Aspas or bound.
//
// One instance per call; it takes a connection of the main database the
// first time an operation needs one (the query-layer operations never do)
// and keeps it until the call ends. Not thread-safe (one call owns it).
// Database errors travel to the client as error responses ("EDatabaseError"),
// except in InsereFila and InsereFilaObra, which answer 0 and false.
#include <cstdint>
#include <string>

#include "data/pool.h"
#include "services/dataset_service/operacoes.h"
#include "services/servlib/tipos.h"

namespace kalmoro::services::dbserv {

// GetCodObras answers this instead of a list longer than kMaxCodObras.
inline constexpr const char* kEstourou = "ESTOUROU";
inline constexpr std::size_t kMaxCodObras = 1300;

class TDBServ : public dataset_service::ServicoDataset {
 public:
  const dataset_service::EsquemaServico& Esquema() const override;
  // Throws EDatabaseError when no connection can be had.
  data::Connection& Conexao() override;

  // pSQL as the dataset "dataset", at most maxRecs rows (-1: all), with the
  // field definitions when loadSchema.
  std::string GetData(const std::string& pSQL, bool loadSchema, std::int32_t maxRecs);

  // Schema datasets by their parameter; rows only.
  std::string GetObras(std::int32_t codigo);
  std::string GetAssobra(std::int32_t obra);
  std::string GetAutobra(std::int32_t obra);
  std::string GetFichaCirc(std::int32_t usuario);
  std::string GetMidia(std::int32_t pCodigo);
  std::string GetReserva(std::int32_t pUsuario);
  std::string GetPubCom(std::int32_t pObra);

  // pSQL as the dataset "Artigos" with :pNumero bound; rows and definitions.
  std::string GetArtigos(const std::string& pSQL, std::int32_t pNumero);

  // "-1" followed by ", " + Obra for each row of sql, or "ESTOUROU" when it
  // has more than 1300 rows.
  std::string GetCodObras(const std::string& sql);

  // The article with its issue, first author and first subject, as one
  // record (none when the article has no issue item) of "GetArtigosSel".
  std::string GetArtigosSel(std::int32_t codigo);

  // The new queue's code (given by the database as the row goes in), or 0
  // when the insertion fails.
  std::int32_t InsereFila(const std::string& Nome, std::int32_t Usuario, std::int32_t Tipo, const std::string& Mesa);

  // Puts a work (and item, article) in queue Fila. On failure (Obra 0 too)
  // the queue itself is deleted and the answer is false.
  bool InsereFilaObra(std::int32_t Fila, std::int32_t Obra, std::int32_t Exemplar, std::int32_t Artigo);

  // codigo comes in as a registration number (Outrusu.RM) and goes back as
  // the patron's Codigo (0 when none); the answer is the patron's name, or
  // "0" when no patron has that number.
  std::string GetNomeUsuario(std::int32_t& codigo);

  // ParamBib of library bib (0 or less: library 1).
  std::int32_t CfgBib_Int(std::int32_t oper, std::int32_t bib);
  std::string CfgBib_Str(std::int32_t oper, std::int32_t bib);

  // The client's version against the server's own compiled-in one.
  servlib::TMensagem Valida_Versao(std::int32_t iAno, std::int32_t iMes, std::int32_t iServer, std::int32_t iBuild);

  // The authority's heading as entries show it; the flags are not used.
  std::string GetInfoAdicionais(bool Autor, bool Subdivisao, bool Evento, std::int32_t iAutoridade);

 private:
  std::string DatasetDoEsquema(const char* nome, const char* parametro, std::int32_t valor);

  data::PooledConnection conexao_;
};

// The per-call factory of DBServ, its operations and the dataset-service
// operations over DASchema1.
void RegistraDBServ();

}  // namespace kalmoro::services::dbserv
