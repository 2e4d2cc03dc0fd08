// UpdateData over DBServ's schema: deltas of Z_Servidor and IB_Servidor
// applied through the schema commands, one transaction per delta, each
// change answered with its status; requests that are wrong in themselves
// refused whole.
#include <gtest/gtest.h>

#include "data/pool.h"
#include "data/query.h"
#include "services/catalogo.h"
#include "services/dataset/escritor_bin2.h"
#include "services/dataset/leitor_bin2.h"
#include "services/dataset_service/atualizacao.h"
#include "services/dataset_service/dados.h"
#include "services/dbserv/dbserv.h"
#include "services/dispatch.h"
#include "services/erros.h"
#include "services/mensagem.h"
#include "support/banco_teste.h"

namespace kalmoro::services::dbserv {
namespace {

using dataset::Delta;
using dataset::Linha;
using dataset::Mudanca;
using dataset::SituacaoMudanca;
using dataset::TipoDado;
using dataset::TipoMudanca;
using dataset::Valor;

// A row of Z_Servidor in the delta's field order.
Linha Z(std::int64_t codigo, const char* descricao, const char* endereco = "z.exemplo.br",
        const char* porta = "210") {
  // Nine values in the same order as the fields declared in DeltaZ. Only the first four vary; DB,
  // Usa_Gerente, Usa_Terminal, Usuario and Senha are fixed. The integer constants are spelled
  // std::int64_t so each Valor holds the Integer alternative that the field types declare.
  return {codigo, std::string(descricao), std::string(endereco), std::string(porta), std::string("Acervo"),
          std::int64_t{1}, std::int64_t{0}, std::string("leitor"), std::string("segredo")};
}

// Builds one change from its kind, its recId and both halves. The answer echoes the recId, and
// failure messages name it ("registro 6"), so recId marks the change, not the table key.
Mudanca Muda(TipoMudanca tipo, std::int32_t recId, Linha antigos, Linha novos) {
  Mudanca m;
  m.tipo = tipo;
  m.recId = recId;
  m.antigos = std::move(antigos);
  m.novos = std::move(novos);
  return m;
}
// An insertion carries the same row as both its old and new halves, so the halves differ only for
// Alteracao.
Mudanca Insere(std::int32_t recId, Linha l) { return Muda(TipoMudanca::Insercao, recId, l, l); }
Mudanca Altera(std::int32_t recId, Linha antes, Linha depois) {
  return Muda(TipoMudanca::Alteracao, recId, std::move(antes), std::move(depois));
}
// A deletion also repeats the row in both halves; DBServUpdateTest then checks the row with that
// Codigo is gone.
Mudanca Exclui(std::int32_t recId, Linha l) { return Muda(TipoMudanca::Exclusao, recId, l, l); }

// The field order here must match the order of values built by Z, since rows are positional;
// Codigo is the only key.
Delta DeltaZ(std::vector<Mudanca> mudancas) {
  Delta d;
  d.nome = "Z_Servidor";
  d.campos = {{"Codigo", TipoDado::Integer},      {"Descricao", TipoDado::String}, {"Endereco", TipoDado::String},
              {"Porta", TipoDado::String},        {"DB", TipoDado::String},        {"Usa_Gerente", TipoDado::Integer},
              {"Usa_Terminal", TipoDado::Integer}, {"Usuario", TipoDado::String},  {"Senha", TipoDado::String}};
  d.chaves = {"Codigo"};
  d.mudancas = std::move(mudancas);
  return d;
}

// Encodes the elements as a StreamBin2 byte string, the form AplicaDeltas and UpdateData take.
std::string Pedido(std::vector<dataset::Elemento> elementos) {
  return dataset::EscreveStream(dataset::StreamBin2{std::move(elementos)});
}

// Decodes an answer into its deltas. A decode failure is only recorded by EXPECT_TRUE, so the loop
// still runs. std::get throws if an element is not a Delta.
std::vector<Delta> Resposta(const std::string& bytes) {
  dataset::StreamBin2 s;
  wire::ErroDecodificacao erro;
  EXPECT_TRUE(dataset::LeStreamBin2(bytes, s, erro)) << erro.oque;
  std::vector<Delta> r;
  for (auto& e : s.elementos) r.push_back(std::get<Delta>(e));
  return r;
}

class DBServUpdateTest : public teste::BancoTeste {
 protected:
  // When the base fixture skips, for example because no engine is available, the seed script must
  // not run. Rows 1 'Alfa' and 2 'Beta' are the starting state every test below relies on.
  void SetUp() override {
    BancoTeste::SetUp();
    if (IsSkipped()) return;
    data::ObtemConexao()->ExecuteScript(
        "insert into Z_Servidor (Codigo, Descricao, Endereco, Porta, DB, Usa_Gerente, Usa_Terminal, Usuario, Senha) "
        "  values (1, 'Alfa', 'alfa.exemplo.br', '210', 'Acervo', 1, 0, 'leitor', 'segredo');"
        "insert into Z_Servidor (Codigo, Descricao, Endereco, Porta, DB, Usa_Gerente, Usa_Terminal, Usuario, Senha) "
        "  values (2, 'Beta', 'beta.exemplo.br', '210', 'Acervo', 1, 0, 'leitor', 'segredo');");
  }

  // A fresh TDBServ on each call supplies the connection and schema. ErroServico from a refused
  // request propagates to the caller, which is what the refusal test expects.
  std::string Aplica(const std::string& pedido) {
    TDBServ s;
    return dataset_service::AplicaDeltas(s.Conexao(), s.Esquema(), pedido);
  }

  // Every row of Z_Servidor as text, to tell that nothing changed.
  static std::string Tabela() {
    // Rows are ordered by Codigo and joined with "|" per value and a newline per row. Comparing
    // two snapshots then detects any insert, delete or value change.
    auto c = data::ObtemConexao();
    std::string t;
    for (const auto& l : c->Execute("select * from Z_Servidor order by Codigo").rows) {
      for (const auto& v : l) t += v.AsText() + "|";
      t += "\n";
    }
    return t;
  }
  static std::string Descricao(int codigo) {
    return data::StringQuery("select Descricao from Z_Servidor where Codigo = " + std::to_string(codigo));
  }
  // The caller's text is pasted in as the where clause, so it must be valid SQL for the table.
  static int Conta(const std::string& onde) {
    return data::CountQuery("select count(*) from Z_Servidor where " + onde);
  }
};

// One delta with an update of row 1, an insert of Codigo 3 and a delete of row 2. Each must come
// back Resolvida with an empty message, and afterwards the table holds rows 1 and 3 with the new
// values.
TEST_P(DBServUpdateTest, InsertUpdateAndDeleteAreAppliedAndAnswered) {
  const auto r = Resposta(Aplica(Pedido({DeltaZ({
      Altera(1, Z(1, "Alfa", "alfa.exemplo.br"), Z(1, "Alfa renovado", "alfa.exemplo.br", "7090")),
      Insere(2, Z(3, "Gama de São Paulo")),
      Exclui(0, Z(2, "Beta", "beta.exemplo.br")),
  })})));
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].mudancas.size(), 3u);
  for (const auto& m : r[0].mudancas) {
    EXPECT_EQ(m.situacao, SituacaoMudanca::Resolvida) << m.mensagem;
    EXPECT_EQ(m.mensagem, "");
  }
  // Answers keep the order and recIds of the request: recId 1 for the first change and 0 for the
  // third.
  EXPECT_EQ(r[0].mudancas[0].recId, 1);
  EXPECT_EQ(r[0].mudancas[2].recId, 0);

  EXPECT_EQ(Descricao(1), "Alfa renovado");
  EXPECT_EQ(Conta("Codigo = 1 and Porta = '7090' and Endereco = 'alfa.exemplo.br'"), 1);
  EXPECT_EQ(Descricao(3), "Gama de São Paulo");
  EXPECT_EQ(Conta("Codigo = 3 and Usa_Gerente = 1 and Senha = 'segredo'"), 1);
  EXPECT_EQ(Conta("Codigo = 2"), 0);

  // And the dataset reads them back.
  TDBServ s;
  // Reads the table back through the Z_Servidor dataset of the same schema. Only rows 1 and 3
  // remain, so two rows are expected.
  const auto* z = s.Esquema().Dataset("Z_Servidor");
  dataset::StreamBin2 lido;
  wire::ErroDecodificacao erro;
  ASSERT_TRUE(dataset::LeStreamBin2(dataset_service::StreamDataset(s.Conexao(), *z, {}, true), lido, erro));
  const auto& d = std::get<dataset::Dataset>(lido.elementos[0]);
  ASSERT_EQ(d.linhas.size(), 2u);
  // Column 1 holds Descricao; "Alfa renovado" sorts before "Gama de São Paulo".
  EXPECT_EQ(d.linhas[0][1], Valor(std::string("Alfa renovado")));  // ordered by descricao
  EXPECT_EQ(d.linhas[1][1], Valor(std::string("Gama de São Paulo")));
}

// The second insert reuses Codigo 1. All three changes must then be Falhou and the table equal to
// its snapshot. The first change's message starts with the undone prefix and contains the second's
// message. The third is reported as not processed. Both name recId 6.
TEST_P(DBServUpdateTest, AFailingChangeRollsBackItsWholeDelta) {
  const std::string antes = Tabela();
  const auto r = Resposta(Aplica(Pedido({DeltaZ({
      Insere(5, Z(10, "Novo")),
      Insere(6, Z(1, "Repetido")),  // the key exists
      Altera(7, Z(2, "Beta"), Z(2, "Beta mudado")),
  })})));
  ASSERT_EQ(r.size(), 1u);
  const auto& m = r[0].mudancas;
  ASSERT_EQ(m.size(), 3u);
  for (const auto& x : m) EXPECT_EQ(x.situacao, SituacaoMudanca::Falhou);
  EXPECT_NE(m[1].mensagem, "");
  // rfind with position 0 only matches at the start, so this checks a prefix.
  EXPECT_EQ(m[0].mensagem.rfind("Alteração desfeita: a alteração do registro 6 falhou: ", 0), 0u) << m[0].mensagem;
  EXPECT_NE(m[0].mensagem.find(m[1].mensagem), std::string::npos);
  EXPECT_EQ(m[2].mensagem, "Alteração não processada: a alteração do registro 6 falhou");
  EXPECT_EQ(Tabela(), antes);
}

// The first delta updates Codigo 9, which does not exist, and fails. The second, on IB_Servidor,
// still applies, so a failure in one delta does not undo another.
TEST_P(DBServUpdateTest, EachDeltaHasItsOwnTransaction) {
  Delta ib;
  ib.nome = "ib_servidor";  // letter case of the name does not matter
  ib.campos = {{"Codigo", TipoDado::Integer}, {"Descricao", TipoDado::String}, {"email", TipoDado::String}};
  ib.chaves = {"Codigo"};
  ib.mudancas = {Insere(1, {std::int64_t{4}, std::string("Biblioteca parceira"), std::string("ib@exemplo.br")})};
  const auto r = Resposta(Aplica(Pedido({
      DeltaZ({Altera(1, Z(9, "Nenhum"), Z(9, "Ainda nenhum"))}),  // no such row
      ib,
  })));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].mudancas[0].situacao, SituacaoMudanca::Falhou);
  // The failure text for an absent row contains "não encontrado".
  EXPECT_NE(r[0].mudancas[0].mensagem.find("não encontrado"), std::string::npos) << r[0].mudancas[0].mensagem;
  EXPECT_EQ(r[1].mudancas[0].situacao, SituacaoMudanca::Resolvida) << r[1].mudancas[0].mensagem;
  EXPECT_EQ(data::StringQuery("select email from IB_Servidor where Codigo = 4"), "ib@exemplo.br");
}

// With reduzido set, only the three sent fields are written. Descricao gets its new text, Usuario
// becomes null from the empty Valor, and Endereco keeps 'alfa.exemplo.br' from the seed.
TEST_P(DBServUpdateTest, ReducedDeltaLeavesUnsentFieldsAlone) {
  Delta d;
  d.nome = "Z_Servidor";
  d.reduzido = true;
  d.campos = {{"Codigo", TipoDado::Integer}, {"Descricao", TipoDado::String}, {"Usuario", TipoDado::String}};
  d.chaves = {"Codigo"};
  // Descricao changed; Usuario set to null (only in the old half); Endereco not sent.
  d.mudancas = {Altera(1, {std::int64_t{1}, std::string("Alfa"), std::string("leitor")},
                       {std::int64_t{1}, std::string("Alfa curto"), Valor{}})};
  const auto r = Resposta(Aplica(Pedido({d})));
  EXPECT_EQ(r[0].mudancas[0].situacao, SituacaoMudanca::Resolvida) << r[0].mudancas[0].mensagem;
  EXPECT_EQ(Conta("Codigo = 1 and Descricao = 'Alfa curto' and Endereco = 'alfa.exemplo.br' and Usuario is null"),
            1);
}

// Porta is given 11 characters, one more than the 10 the message names. The change fails with that
// exact text and nothing is written.
TEST_P(DBServUpdateTest, ATextLongerThanItsFieldFailsTheChange) {
  const std::string antes = Tabela();
  const auto r = Resposta(Aplica(Pedido({DeltaZ({Insere(1, Z(11, "Longo", "x", "12345678901"))})})));
  EXPECT_EQ(r[0].mudancas[0].situacao, SituacaoMudanca::Falhou);
  EXPECT_EQ(r[0].mudancas[0].mensagem, "O valor do campo Porta passa de 10 caracteres");
  EXPECT_EQ(Tabela(), antes);
}

// Each request below must throw ErroServico and leave the table as before. That holds even for the
// last case, where a valid insert of Codigo 20 precedes a bad delta, so the whole request is
// checked before any delta is applied.
TEST_P(DBServUpdateTest, WrongRequestsAreRefusedWholeAndChangeNothing) {
  const std::string antes = Tabela();
  const std::string valido = Pedido({DeltaZ({Insere(1, Z(20, "Valido"))})});

  // Each bad delta starts from a valid one and alters a single thing.
  Delta desconhecido = DeltaZ({Insere(1, Z(21, "X"))});
  desconhecido.nome = "Obras";
  Delta soLeitura = DeltaZ({Insere(1, Z(21, "X"))});
  soLeitura.nome = "ObrasAll";
  Delta campoDesconhecido = DeltaZ({Insere(1, Z(21, "X"))});
  // Field 4 is DB, renamed to a name the table lacks.
  campoDesconhecido.campos[4].nome = "Banco";
  Delta tipoErrado = DeltaZ({Insere(1, Z(21, "X"))});
  // Field 1 is Descricao, declared Integer. Both halves are set to 5, so the values agree with the
  // declared type and only the declared type disagrees with the schema.
  tipoErrado.campos[1].tipo = TipoDado::Integer;
  tipoErrado.mudancas[0].antigos[1] = tipoErrado.mudancas[0].novos[1] = Valor(std::int64_t{5});
  // chaves still names Codigo from DeltaZ, but the replaced field list no longer contains it.
  Delta semChave = DeltaZ({});
  semChave.campos = {{"Descricao", TipoDado::String}};
  semChave.mudancas = {Insere(1, {std::string("Sem chave")})};
  dataset::Dataset umDataset;
  umDataset.nome = "Z_Servidor";

  struct Caso {
    const char* nome;
    std::string pedido;
  };
  const Caso casos[] = {
      {"not a stream", "isto não é um delta"},
      {"empty", ""},
      {"truncated", valido.substr(0, valido.size() - 5)},
      {"unknown dataset", Pedido({desconhecido})},
      {"read-only dataset", Pedido({soLeitura})},
      {"unknown field", Pedido({campoDesconhecido})},
      {"value type of another kind", Pedido({tipoErrado})},
      {"no key field", Pedido({semChave})},
      {"a dataset, not a delta", Pedido({umDataset})},
      {"a good delta before a bad one", Pedido({DeltaZ({Insere(1, Z(20, "Valido"))}), desconhecido})},
  };
  // The table is compared after every case, so one partly applied request is caught at once.
  for (const auto& c : casos) {
    EXPECT_THROW(Aplica(c.pedido), ErroServico) << c.nome;
    EXPECT_EQ(Tabela(), antes) << c.nome;
  }
  // An empty delta is no change and no error.
  const auto r = Resposta(Aplica(Pedido({DeltaZ({})})));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].mudancas.empty());
}

// The same update goes through the dispatcher. The delta travels as a Binario argument and the
// answer is decoded with a 1u << 26 (64 MiB) limit.
TEST_P(DBServUpdateTest, UpdateDataOverTheWire) {
  RegistraServicos();
  const Operacao& op = *ServLib().OperacaoPorNome("DBServ", "UpdateData");
  const auto chama = [&](std::string delta) {
    const std::string resposta = ProcessaMensagemBinaria(
        CodificaRequisicao(op, {wire::Binario{std::move(delta)}}, wire::NovoIdCliente(), {}), {});
    services::Resposta r;
    wire::ErroDecodificacao erro;
    EXPECT_TRUE(DecodificaResposta(resposta, op, 1u << 26, {}, r, erro)) << erro.oque;
    return r;
  };
  services::Resposta r = chama(Pedido({DeltaZ({Exclui(0, Z(2, "Beta"))})}));
  ASSERT_FALSE(r.excecao) << r.texto;
  // The result is itself a Binario holding the encoded answer deltas.
  EXPECT_EQ(Resposta(std::get<wire::Binario>(r.resultado.v).bytes)[0].mudancas[0].situacao,
            SituacaoMudanca::Resolvida);
  EXPECT_EQ(Conta("Codigo = 2"), 0);

  // Undecodable delta bytes come back as an exception response containing "Delta inválido", not as
  // a C++ exception escaping the dispatcher.
  r = chama("lixo");
  EXPECT_TRUE(r.excecao);
  EXPECT_NE(r.texto.find("Delta inválido"), std::string::npos) << r.texto;
}

// The TEST_P cases above run only for instantiations of the suite, which this line provides.
KALMORO_TESTE_MOTORES(DBServUpdateTest);

}  // namespace
}  // namespace kalmoro::services::dbserv
