// DBServ on the catalogue: its per-call factory and one line per operation.
#include <functional>

#include "services/dbserv/dbserv.h"
#include "services/registro.h"

namespace kalmoro::services::dbserv {

// Every DBServ call gets a fresh TDBServ from the per-call factory. The generic dataset operations
// are registered on the same service name before DBServ's own operations.
void RegistraDBServ() {
  constexpr std::string_view kServico = "DBServ";
  RegistraFabrica(kServico, std::make_shared<FabricaPorChamada>([] { return std::make_unique<TDBServ>(); }));
  dataset_service::RegistraOperacoesDataset(kServico);

  using Op = std::function<void(TDBServ&, Chamada&)>;
  // Registers one operation under kServico; each lambda below reads its arguments by parameter
  // name through the Chamada.
  const auto registra = [&](std::string_view operacao, Op op) {
    RegistraOperacao<TDBServ>(kServico, operacao, std::move(op));
  };
  // Dataset streams are answered as a binary value, not as text.
  const auto binario = [](Chamada& c, std::string bytes) { c.DefineResultado(wire::Binario{std::move(bytes)}); };
  using I = std::int32_t;

  registra("GetData", [=](TDBServ& s, Chamada& c) {
    binario(c, s.GetData(c.Arg<std::string>("pSQL"), c.Arg<bool>("loadSchema"), c.Arg<I>("maxRecs")));
  });
  registra("GetObras", [=](TDBServ& s, Chamada& c) { binario(c, s.GetObras(c.Arg<I>("codigo"))); });
  registra("GetAssobra", [=](TDBServ& s, Chamada& c) { binario(c, s.GetAssobra(c.Arg<I>("obra"))); });
  registra("GetAutobra", [=](TDBServ& s, Chamada& c) { binario(c, s.GetAutobra(c.Arg<I>("obra"))); });
  registra("GetFichaCirc", [=](TDBServ& s, Chamada& c) { binario(c, s.GetFichaCirc(c.Arg<I>("usuario"))); });
  registra("GetArtigos", [=](TDBServ& s, Chamada& c) {
    binario(c, s.GetArtigos(c.Arg<std::string>("pSQL"), c.Arg<I>("pNumero")));
  });
  registra("GetMidia", [=](TDBServ& s, Chamada& c) { binario(c, s.GetMidia(c.Arg<I>("pCodigo"))); });
  registra("GetReserva", [=](TDBServ& s, Chamada& c) { binario(c, s.GetReserva(c.Arg<I>("pUsuario"))); });
  registra("GetPubCom", [=](TDBServ& s, Chamada& c) { binario(c, s.GetPubCom(c.Arg<I>("pObra"))); });
  // Unlike the other Get operations, GetCodObras answers its list, or kEstourou, as a plain string
  // result.
  registra("GetCodObras", [](TDBServ& s, Chamada& c) { c.Resultado(s.GetCodObras(c.Arg<std::string>("sql"))); });
  registra("GetArtigosSel", [=](TDBServ& s, Chamada& c) { binario(c, s.GetArtigosSel(c.Arg<I>("codigo"))); });
  registra("InsereFila", [](TDBServ& s, Chamada& c) {
    c.Resultado(s.InsereFila(c.Arg<std::string>("Nome"), c.Arg<I>("Usuario"), c.Arg<I>("Tipo"),
                             c.Arg<std::string>("Mesa")));
  });
  registra("InsereFilaObra", [](TDBServ& s, Chamada& c) {
    c.Resultado(s.InsereFilaObra(c.Arg<I>("Fila"), c.Arg<I>("Obra"), c.Arg<I>("Exemplar"), c.Arg<I>("Artigo")));
  });
  registra("GetNomeUsuario", [](TDBServ& s, Chamada& c) {
    // codigo is both input and output. It is read as the registration number, then GetNomeUsuario
    // rewrites it, and the new value is set as output parameter "codigo" next to the name result.
    I codigo = c.Arg<I>("codigo");
    c.Resultado(s.GetNomeUsuario(codigo));
    c.Saida("codigo", codigo);
  });
  // Both CfgBib operations pass oper and bib through unchanged; the library-1 fallback for bib <=
  // 0 is inside TDBServ.
  registra("CfgBib_Int", [](TDBServ& s, Chamada& c) { c.Resultado(s.CfgBib_Int(c.Arg<I>("oper"), c.Arg<I>("bib"))); });
  registra("CfgBib_Str", [](TDBServ& s, Chamada& c) { c.Resultado(s.CfgBib_Str(c.Arg<I>("oper"), c.Arg<I>("bib"))); });
  registra("Valida_Versao", [](TDBServ& s, Chamada& c) {
    c.Resultado(s.Valida_Versao(c.Arg<I>("iAno"), c.Arg<I>("iMes"), c.Arg<I>("iServer"), c.Arg<I>("iBuild")));
  });
  registra("GetInfoAdicionais", [](TDBServ& s, Chamada& c) {
    c.Resultado(s.GetInfoAdicionais(c.Arg<bool>("Autor"), c.Arg<bool>("Subdivisao"), c.Arg<bool>("Evento"),
                                    c.Arg<I>("iAutoridade")));
  });
}

}  // namespace kalmoro::services::dbserv
