// Calls through ProcessaMensagemBinaria: the implemented operations, every
// operation of the catalogue with default arguments, unknown names, errors
// inside operations, and the kept-slot factory under concurrent calls.
#include "services/dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "data/erro_banco.h"
#include "kalmoro/version.h"
#include "services/erros.h"
#include "services/mensagem.h"
#include "services/registro.h"
#include "substituicao.h"

namespace kalmoro::services {
namespace {

// A missing service or operation throws instead of returning null, so a catalogue change fails the
// test rather than crashing it.
const Operacao& Op(std::string_view servico, std::string_view operacao) {
  const Operacao* op = ServLib().OperacaoPorNome(servico, operacao);
  if (op == nullptr) throw std::logic_error("sem operação");
  return *op;
}

// Encodes args with a new client id, dispatches, then decodes with a 1 << 26 (64 MiB) limit. The
// response is returned even if decoding failed; the EXPECTs record the failure.
Resposta Chama(const Operacao& op, const std::vector<wire::Valor>& args, Transporte t = {}) {
  RegistraServicos();
  std::string pedido = CodificaRequisicao(op, args, wire::NovoIdCliente(), {});
  std::string bytes = ProcessaMensagemBinaria(pedido, t);
  Resposta resp;
  wire::ErroDecodificacao erro;
  EXPECT_TRUE(DecodificaResposta(bytes, op, 1 << 26, {}, resp, erro)) << erro.oque;
  // The 16 bytes at offset 12 must be equal in request and response; per the message, they hold
  // the client id.
  EXPECT_EQ(bytes.substr(12, 16), pedido.substr(12, 16)) << "a resposta leva o id do cliente do pedido";
  return resp;
}

// 2 + 40 gives 42, and the response names the operation with the "Response" suffix.
TEST(Basicas, SomasBuildEHello) {
  Resposta soma = Chama(Op("PesquisaService", "Soma"), {std::int32_t{2}, std::int32_t{40}});
  ASSERT_FALSE(soma.excecao) << soma.texto;
  EXPECT_EQ(soma.resultado, wire::Valor(std::int32_t{42}));
  EXPECT_EQ(soma.nomes.operacao, "SomaResponse");

  // 2147483647 + 1 wraps to -2147483648. It is written as -2147483647 - 1 because 2147483648 does
  // not fit an int literal.
  Resposta limite = Chama(Op("ControleEN", "soma"), {std::int32_t{2147483647}, std::int32_t{1}});
  ASSERT_FALSE(limite.excecao) << limite.texto;
  EXPECT_EQ(limite.resultado, wire::Valor(std::int32_t{-2147483647 - 1}));

  Resposta hello = Chama(Op("Portal", "Hello"), {});
  EXPECT_FALSE(hello.excecao) << hello.texto;

  // Both build operations answer KALMORO_VERSION_TEXT.
  for (auto [s, o] : {std::pair{"WebFunc", "BuildKalmoro"}, std::pair{"Web_Consulta", "BuildServidor"}}) {
    Resposta build = Chama(Op(s, o), {});
    ASSERT_FALSE(build.excecao) << build.texto;
    EXPECT_EQ(build.resultado, wire::Valor(wire::Texto{KALMORO_VERSION_TEXT}));
  }
}

// The body is hand-built as the two names as Str8 followed by two I32s, so the names reach the
// dispatcher with exactly this case. 5 + 6 must still give 11.
TEST(Basicas, NomesSemDiferencaDeMaiusculas) {
  RegistraServicos();
  wire::Escritor w;
  w.Str8("pesquisaservice");
  w.Str8("SOMA");
  w.I32(5);
  w.I32(6);
  std::string bytes = ProcessaMensagemBinaria(wire::FechaEnvelope({}, w.Saida(), false), {});
  Resposta resp;
  wire::ErroDecodificacao erro;
  ASSERT_TRUE(DecodificaResposta(bytes, Op("PesquisaService", "Soma"), 1 << 20, {}, resp, erro));
  ASSERT_FALSE(resp.excecao) << resp.texto;
  EXPECT_EQ(resp.resultado, wire::Valor(std::int32_t{11}));
  EXPECT_EQ(resp.nomes.servico, "pesquisaservice");  // echoed as sent
}

// Every operation answers a call with default arguments: a normal response,
// the "not available yet" exception until its work lands, or the operation's
// own refusal (no database here); never a decoding, lookup or encoding error
// of the framework.
bool ErroDoFramework(const std::string& texto) {
  // A framework error is a text that starts with one of these prefixes, or one that contains the
  // encoding failure "incompatível com o tipo" anywhere.
  for (const char* inicio : {"Mensagem inválida", "Serviço desconhecido", "Operação desconhecida"}) {
    if (texto.rfind(inicio, 0) == 0) return true;
  }
  return texto.find("incompatível com o tipo") != std::string::npos;
}

// Builds default arguments from each parameter's type and calls every operation in the catalogue.
// An exception passes if it is EDatabaseError or comes from the operation itself. A normal answer
// must carry the operation's name plus "Response".
TEST(Catalogo, TodaOperacaoRespondeComArgumentosPadrao) {
  int operacoes = 0;
  for (const Servico& s : ServLib().Servicos()) {
    for (const Operacao& op : s.operacoes) {
      ++operacoes;
      std::vector<wire::Valor> args;
      for (const auto& p : op.parametros) args.push_back(wire::ValorPadrao(*p.tipo));
      Resposta resp = Chama(op, args);
      // Operations that need the database answer its error: none is configured here.
      if (resp.excecao && resp.classe == "EDatabaseError") continue;
      if (resp.excecao) {
        EXPECT_FALSE(ErroDoFramework(resp.texto)) << s.nome << "." << op.nome << ": " << resp.texto;
      } else {
        EXPECT_EQ(resp.nomes.operacao, op.nome + "Response");
      }
    }
  }
  // 189 + 3 * 5 = 204 operations over 15 services; both counts must change with the catalogue.
  EXPECT_EQ(operacoes, 189 + 3 * 5);  // ServLib plus the dataset operations of three services
  EXPECT_EQ(ServLib().Servicos().size(), 15u);
}

// ValidaLogin exists in three services with different parameters and results, so lookup is by
// service and operation together.
TEST(Catalogo, MesmoNomeEmServicosDiferentesTemAssinaturasProprias) {
  const Operacao& web = Op("WebFunc", "ValidaLogin");
  const Operacao& en = Op("ControleEN", "ValidaLogin");
  const Operacao& consulta = Op("Web_Consulta", "ValidaLogin");
  EXPECT_EQ(web.parametros.size(), 1u);
  EXPECT_EQ(en.parametros.size(), 5u);
  EXPECT_EQ(en.parametros[2].direcao, Direcao::InOut);
  EXPECT_EQ(consulta.resultado->nome, "TUsuario");
  EXPECT_EQ(en.resultado->nome, "Boolean");
}

// The replacement adds 1 to the in-out codigo, so 7 comes back as 8 in argumentos[0] alongside the
// result "Ana".
TEST(Catalogo, InOutVoltaNaResposta) {
  testes::SubstituiOperacao troca("DBServ", "GetNomeUsuario", [](Chamada& c) {
    c.Saida("codigo", c.Arg<std::int32_t>("codigo") + 1);
    c.Resultado(std::string("Ana"));
  }, std::make_shared<FabricaPorChamada>([] { return std::make_unique<InstanciaServico>(); }));
  Resposta resp = Chama(Op("DBServ", "GetNomeUsuario"), {std::int32_t{7}});
  ASSERT_FALSE(resp.excecao) << resp.texto;
  EXPECT_EQ(resp.resultado, wire::Valor(wire::Texto{"Ana"}));
  EXPECT_EQ(resp.argumentos[0], wire::Valor(std::int32_t{8}));
}

// The requests carry names only, no arguments. Hello serves as the decoding operation because
// these names resolve to none. The third case shows that an operation of another service (soma) is
// not found under WebFunc.
TEST(Desconhecidos, ServicoEOperacaoDesconhecidosDaoExcecao) {
  RegistraServicos();
  struct Caso {
    const char* servico;
    const char* operacao;
    const char* texto;
  } casos[] = {
      {"Inexistente", "Soma", "Serviço desconhecido: Inexistente"},
      {"PesquisaService", "Subtrai", "Operação desconhecida: PesquisaService.Subtrai"},
      {"WebFunc", "soma", "Operação desconhecida: WebFunc.soma"},
  };
  for (const auto& caso : casos) {
    wire::Escritor w;
    w.Str8(caso.servico);
    w.Str8(caso.operacao);
    std::string bytes = ProcessaMensagemBinaria(wire::FechaEnvelope({}, w.Saida(), false), {});
    Resposta resp;
    wire::ErroDecodificacao erro;
    ASSERT_TRUE(DecodificaResposta(bytes, Op("Portal", "Hello"), 1 << 20, {}, resp, erro));
    EXPECT_TRUE(resp.excecao);
    EXPECT_EQ(resp.classe, "Exception");
    EXPECT_EQ(resp.texto, caso.texto);
  }
}

// An instance that counts how many exist at once.
class Contada : public InstanciaServico {
 public:
  explicit Contada(std::atomic<int>& vivas) : vivas_(vivas) { ++vivas_; }
  ~Contada() override { --vivas_; }

 private:
  std::atomic<int>& vivas_;
};

// The replacement sets a partial result before each failure. ErroServico keeps its class, a plain
// runtime_error becomes "Exception", and an Integer result for a String operation fails while
// encoding. No case may return the partial result.
TEST(Erros, ErroNaOperacaoViraExcecaoSemResultadoParcialEInstanciaDevolvida) {
  static std::atomic<int> vivas{0};
  auto fabrica = std::make_shared<FabricaComVaga>([] { return std::make_unique<Contada>(vivas); });
  testes::SubstituiOperacao troca("OAI", "OAI_PMH", [](Chamada& c) {
    c.Resultado(std::string("meio caminho"));
    const std::string verbo = c.Arg<std::string>("sVerb");
    if (verbo == "banco") throw ErroServico("EDatabaseError", "Tabela inexistente");
    if (verbo == "outro") throw std::runtime_error("falhou à toa");
    if (verbo == "tipo") c.DefineResultado(std::int32_t{5});  // does not fit String: fails while encoding
  }, fabrica);
  struct Caso {
    const char* verbo;
    const char* classe;
    const char* texto;
  } casos[] = {
      {"banco", "EDatabaseError", "Tabela inexistente"},
      {"outro", "Exception", "falhou à toa"},
      {"tipo", "Exception", "valor incompatível com o tipo String"},
  };
  for (const auto& caso : casos) {
    // The second of the three text arguments is sVerb, which selects the failure.
    Resposta resp = Chama(Op("OAI", "OAI_PMH"), {wire::Texto{}, wire::Texto{caso.verbo}, wire::Texto{}});
    EXPECT_TRUE(resp.excecao);
    EXPECT_EQ(resp.classe, caso.classe);
    EXPECT_EQ(resp.texto, caso.texto);
    EXPECT_TRUE(resp.resultado.Nil()) << "nada da resposta parcial";
  }
  // The kept instance went back to its slot each time: one instance in all.
  EXPECT_EQ(fabrica->InstanciasCriadas(), 1);
  Resposta ok = Chama(Op("OAI", "OAI_PMH"), {wire::Texto{}, wire::Texto{"Identify"}, wire::Texto{}});
  EXPECT_FALSE(ok.excecao);
  EXPECT_EQ(fabrica->InstanciasCriadas(), 1);
}

// The registered translator maps the local ErroDeBanco to EDatabaseError. data::ConnectionError
// maps to the same class, a plain runtime_error falls back to "Exception", and ErroServico names
// its own class.
TEST(Erros, TradutorDaNomeAExcecoesDeOutrasCamadas) {
  struct ErroDeBanco : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  RegistraTradutorExcecao([](const std::exception& e) -> std::optional<std::string> {
    if (dynamic_cast<const ErroDeBanco*>(&e)) return "EDatabaseError";
    return std::nullopt;
  });
  EXPECT_EQ(ClasseDaExcecao(ErroDeBanco("x")), "EDatabaseError");
  EXPECT_EQ(ClasseDaExcecao(data::ConnectionError("x")), "EDatabaseError");
  EXPECT_EQ(ClasseDaExcecao(std::runtime_error("x")), "Exception");
  EXPECT_EQ(ClasseDaExcecao(ErroServico("EValidacao", "x")), "EValidacao");
}

// While the first loan holds the kept instance, a second Obtem gets a new one. When the scope
// ends, the extra instance is destroyed and the kept one survives, so the next Obtem returns it
// again. Two instances are created in all.
TEST(FabricaComVaga, ChamadaQueEncontraAVagaOcupadaGanhaInstanciaExtra) {
  std::atomic<int> vivas{0};
  FabricaComVaga fabrica([&] { return std::make_unique<Contada>(vivas); });
  // The raw pointer is only compared for identity, never used after the loans end.
  InstanciaServico* guardada;
  {
    Emprestimo primeira = fabrica.Obtem();
    guardada = &*primeira;
    Emprestimo segunda = fabrica.Obtem();
    EXPECT_NE(&*segunda, guardada);
    EXPECT_EQ(vivas.load(), 2);
  }
  EXPECT_EQ(vivas.load(), 1) << "a extra morre com a chamada, a guardada fica";
  Emprestimo de_novo = fabrica.Obtem();
  EXPECT_EQ(&*de_novo, guardada);
  EXPECT_EQ(fabrica.InstanciasCriadas(), 2);
}

// Two concurrent ServSQL calls through the dispatcher: the first holds the
// kept instance while the second runs on an extra one; both answer.
TEST(FabricaComVaga, DuasChamadasConcorrentesDeServSQL) {
  // The state is static so the lambda passed without captures can reach it.
  static std::atomic<int> vivas{0};
  static std::mutex m;
  static std::condition_variable cv;
  static int dentro = 0;
  static std::set<InstanciaServico*> vistas;
  auto fabrica = std::make_shared<FabricaComVaga>([] { return std::make_unique<Contada>(vivas); });
  // Each call records its instance, counts itself in and waits until both are inside. The
  // 10-second limit keeps a missing overlap from hanging the test; the size of vistas then fails
  // it instead.
  testes::SubstituiOperacao troca("ServSQL", "CountQuery", [](Chamada& c) {
    std::unique_lock trava(m);
    vistas.insert(c.Instancia());
    ++dentro;
    cv.notify_all();
    // Both calls are inside at the same time before either answers.
    cv.wait_for(trava, std::chrono::seconds(10), [] { return dentro >= 2; });
    c.Resultado(std::int32_t{1});
  }, fabrica);
  auto chamada = [] { return Chama(Op("ServSQL", "CountQuery"), {wire::Texto{"select 1"}, wire::Texto{}}); };
  auto a = std::async(std::launch::async, chamada);
  auto b = std::async(std::launch::async, chamada);
  Resposta ra = a.get(), rb = b.get();
  EXPECT_FALSE(ra.excecao) << ra.texto;
  EXPECT_FALSE(rb.excecao) << rb.texto;
  // Two distinct instances served the calls; afterwards only the kept one is alive.
  EXPECT_EQ(vistas.size(), 2u);
  EXPECT_EQ(fabrica->InstanciasCriadas(), 2);
  EXPECT_EQ(vivas.load(), 1);
}

// The transport flag decides whether a 100000-byte result is compressed; byte 5 of the answer is
// the compression flag. The compressed form must be under a tenth of the plain size and decode
// back to the same text.
TEST(Compressao, RespostaGrandeSoEhComprimidaQuandoOTransportePermite) {
  testes::SubstituiOperacao troca("Web_Consulta", "MontaFichas",
                                  [](Chamada& c) { c.Resultado(std::string(100000, 'a')); });
  const Operacao& op = Op("Web_Consulta", "MontaFichas");
  std::string pedido = CodificaRequisicao(op, {wire::Texto{"[1]"}, false}, {}, {});
  std::string simples = ProcessaMensagemBinaria(pedido, {false});
  std::string comprimida = ProcessaMensagemBinaria(pedido, {true});
  EXPECT_EQ(simples[5], 0);
  EXPECT_EQ(comprimida[5], 1);
  EXPECT_LT(comprimida.size(), simples.size() / 10);
  Resposta r;
  wire::ErroDecodificacao erro;
  ASSERT_TRUE(DecodificaResposta(comprimida, op, 1 << 20, {}, r, erro)) << erro.oque;
  EXPECT_EQ(r.resultado, wire::Valor(wire::Texto{std::string(100000, 'a')}));
  // A compressed request is read too.
  std::string pedidoComprimido = CodificaRequisicao(op, {wire::Texto{std::string(10000, 'b')}, false}, {}, {}, true);
  ASSERT_EQ(pedidoComprimido[5], 1);
  ASSERT_TRUE(DecodificaResposta(ProcessaMensagemBinaria(pedidoComprimido, {}), op, 1 << 20, {}, r, erro));
  EXPECT_FALSE(r.excecao) << r.texto;
}

}  // namespace
}  // namespace kalmoro::services
