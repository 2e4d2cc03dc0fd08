// The shared protocol vectors: each one decoded by the signature it was made
// for and encoded again to exactly the same bytes.
#include <gtest/gtest.h>

#include "services/catalogo.h"
#include "services/mensagem.h"
#include "vetores_hex.h"

namespace kalmoro::services {
namespace {

using testes::LeVetorHex;

// The signatures of the vectors that are not ServLib's.
const Catalogo& CatalogoDosVetores() {
  // Built once, on first use, and kept for the life of the process. It holds the enumeration,
  // arrays, structures and operations that the vectors were encoded against but ServLib does not
  // define, including the EValidacao exception fields.
  static const Catalogo* c = [] {
    auto* c = new Catalogo();
    c->DefineEnumeracao("TCampo", "cpNome, cpCodigo, cpData, cpTipo");
    c->DefineArranjo("TCampoArray", "TCampo");
    c->DefineArranjo("TStringArray", "String");
    c->DefineOperacao("Busca", "Busca", "aiCampos: TCampoArray, asPalavras: TStringArray", "—");
    c->DefineEstrutura("TEndereco", "Rua: String, Numero: Integer");
    c->DefineEstrutura("TContato", "Fone: String, Email: String");
    c->DefineEstrutura("TPessoa", "Nome: String, Endereco: TEndereco, Contato: TContato");
    c->DefineArranjo("TContatoArray", "TContato");
    c->DefineOperacao("Cadastro", "GravaPessoa", "Pessoa: TPessoa", "—");
    c->DefineOperacao("Agenda", "Reserva", "dData: DateTime, nValor: Double", "—");
    c->DefineOperacao("Arquivo", "LeArquivo", "—", "Binary");
    c->DefineOperacao("Texto", "Obtem", "—", "WideString");
    c->DefineOperacao("Tipos", "Todos",
                      "i64: Int64, cur: Currency, dec: Decimal, g: Guid, flag: Boolean, u8: Utf8String, "
                      "v1: Variant, v2: Variant, bin: Binary, ws: WideString",
                      "—");
    c->DefineOperacao("Contatos", "Lista", "—", "TContatoArray");
    c->DefineEstrutura("EValidacao", "Codigo: Integer, Campo: String");
    return c;
  }();
  return *c;
}

// The vectors' catalog is searched before ServLib. A name found in neither throws logic_error, so
// a mistyped case fails loudly.
const Operacao& Op(std::string_view servico, std::string_view operacao) {
  // The vectors' own signatures first: their Busca.Busca is not ServLib's.
  const Operacao* op = CatalogoDosVetores().OperacaoPorNome(servico, operacao);
  if (op == nullptr) op = ServLib().OperacaoPorNome(servico, operacao);
  if (op == nullptr) throw std::logic_error("sem operação");
  return *op;
}

// Opens the envelope with a 1 << 20 (1048576 byte) limit. It checks that the service and operation
// names match op, decodes the arguments by op's signature, and requires that no bytes remain. The
// checks are EXPECTs, so a failure still returns whatever arguments were decoded.
std::vector<wire::Valor> DecodificaRequisicao(const std::string& bytes, const Operacao& op) {
  wire::Envelope env;
  wire::ErroDecodificacao erro;
  EXPECT_TRUE(wire::AbreEnvelope(bytes, 1 << 20, env, erro)) << erro.oque;
  wire::Leitor r(env.corpo);
  Nomes nomes;
  std::vector<wire::Valor> args;
  EXPECT_TRUE(LeNomes(r, nomes));
  EXPECT_EQ(nomes.servico, op.servico);
  EXPECT_EQ(nomes.operacao, op.nome);
  EXPECT_TRUE(DecodificaArgumentos(r, op, args, {})) << r.Erro().oque;
  EXPECT_EQ(r.Restante(), 0u) << "bytes sobrando";
  return args;
}

// The client id is the 16 bytes at offsets 12 through 27 of the message. The message must be at
// least 28 bytes long.
wire::IdCliente IdDe(const std::string& bytes) {
  wire::IdCliente id;
  std::copy(bytes.begin() + 12, bytes.begin() + 28, id.begin());
  return id;
}

Resposta DecodificaRespostaOk(const std::string& bytes, const Operacao& op) {
  Resposta resp;
  wire::ErroDecodificacao erro;
  EXPECT_TRUE(DecodificaResposta(bytes, op, 1 << 20, {}, resp, erro)) << erro.oque;
  return resp;
}

// Only the client id is copied from the original header. The re-encoded bytes can equal the vector
// only if every other header field follows from the operation and the values.
std::string RecodificaResposta(const std::string& bytes, const Operacao& op, const Resposta& resp) {
  wire::Cabecalho c;
  c.idCliente = IdDe(bytes);
  return CodificaResposta(c, op.servico, op.nome, op, resp.resultado, resp.argumentos, {}, false);
}

// One request vector, by file name, plus the service and operation whose signature decodes it.
struct CasoRequisicao {
  const char* vetor;
  const char* servico;
  const char* operacao;
};

class VetorRequisicao : public testing::TestWithParam<CasoRequisicao> {};

// A round trip: decode by signature, then encode again with the vector's own client id. The result
// must match byte for byte.
TEST_P(VetorRequisicao, DecodificaERecodificaIgual) {
  const auto& caso = GetParam();
  std::string bytes = LeVetorHex(caso.vetor);
  const Operacao& op = Op(caso.servico, caso.operacao);
  auto args = DecodificaRequisicao(bytes, op);
  EXPECT_EQ(CodificaRequisicao(op, args, IdDe(bytes), {}), bytes);
}

INSTANTIATE_TEST_SUITE_P(Vetores, VetorRequisicao,
                         testing::Values(CasoRequisicao{"binmsg_a_request_validausuario", "Web_Consulta", "ValidaUsuario"},
                                         CasoRequisicao{"binmsg_d_request_busca_arrays", "Busca", "Busca"},
                                         CasoRequisicao{"binmsg_e_request_nested_struct", "Cadastro", "GravaPessoa"},
                                         CasoRequisicao{"binmsg_f_request_datetime_double", "Agenda", "Reserva"},
                                         CasoRequisicao{"binmsg_i_request_all_scalars", "Tipos", "Todos"}));

struct CasoResposta {
  const char* vetor;
  const char* servico;
  const char* operacao;
};

class VetorResposta : public testing::TestWithParam<CasoResposta> {};

// A response carries the operation name with "Response" appended. Re-encoding from the decoded
// result and arguments must give the same bytes.
TEST_P(VetorResposta, DecodificaERecodificaIgual) {
  const auto& caso = GetParam();
  std::string bytes = LeVetorHex(caso.vetor);
  const Operacao& op = Op(caso.servico, caso.operacao);
  Resposta resp = DecodificaRespostaOk(bytes, op);
  EXPECT_FALSE(resp.excecao);
  EXPECT_EQ(resp.nomes.operacao, op.nome + "Response");
  EXPECT_EQ(RecodificaResposta(bytes, op, resp), bytes);
}

// Vector l holds a nil structure result and is decoded with the same ValidaUsuario signature as
// vector b.
INSTANTIATE_TEST_SUITE_P(Vetores, VetorResposta,
                         testing::Values(CasoResposta{"binmsg_b_response_validausuario", "Web_Consulta", "ValidaUsuario"},
                                         CasoResposta{"binmsg_g_response_binary", "Arquivo", "LeArquivo"},
                                         CasoResposta{"binmsg_h_response_widestring", "Texto", "Obtem"},
                                         CasoResposta{"binmsg_l_response_nil_struct", "Web_Consulta", "ValidaUsuario"},
                                         CasoResposta{"binmsg_m_response_struct_array", "Contatos", "Lista"}));

// The TUsuario result is a wire Estrutura whose fields are found by name, not by position.
TEST(VetorValores, RespostaTUsuarioTrazOsCamposPeloNome) {
  std::string bytes = LeVetorHex("binmsg_b_response_validausuario");
  Resposta resp = DecodificaRespostaOk(bytes, Op("Web_Consulta", "ValidaUsuario"));
  auto* e = std::get_if<wire::Estrutura>(&resp.resultado.v);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(*e->Campo("Nome"), wire::Valor(wire::Texto{"José da Silva"}));
  EXPECT_EQ(*e->Campo("Ok"), wire::Valor(true));
  EXPECT_EQ(*e->Campo("Codigo"), wire::Valor(std::int32_t{123}));
  EXPECT_EQ(*e->Campo("sEmail"), wire::Valor(wire::Texto{"jose@example.com"}));
  EXPECT_EQ(*e->Campo("Tipo"), wire::Valor(std::int32_t{2}));
}

// Scalars keep their exact encoded values: the DateTime as a double of 46371.5625, and the
// Currency as the integer 123400. Arguments 2, 3, 6 and 7 are not checked here.
TEST(VetorValores, EscalaresChegamComOValorDoVetor) {
  auto args = DecodificaRequisicao(LeVetorHex("binmsg_f_request_datetime_double"), Op("Agenda", "Reserva"));
  EXPECT_EQ(args[0], wire::Valor(wire::DataHora{46371.5625}));
  EXPECT_EQ(args[1], wire::Valor(1234.56));

  auto todos = DecodificaRequisicao(LeVetorHex("binmsg_i_request_all_scalars"), Op("Tipos", "Todos"));
  EXPECT_EQ(todos[0], wire::Valor(std::int64_t{1234567890123}));
  EXPECT_EQ(todos[1], wire::Valor(wire::Moeda{123400}));
  EXPECT_EQ(todos[4], wire::Valor(false));
  EXPECT_EQ(todos[5], wire::Valor(wire::Texto{"Ação"}));
  EXPECT_EQ(todos[8], wire::Valor(wire::Binario{std::string("\x01\x02", 2)}));
  EXPECT_EQ(todos[9], wire::Valor(wire::TextoLargo{u"€"}));

  auto busca = DecodificaRequisicao(LeVetorHex("binmsg_d_request_busca_arrays"), Op("Busca", "Busca"));
  // The TCampoArray argument decodes as a list of two Enumerado values, 1 and 2.
  wire::Lista campos{{wire::Enumerado{1}, wire::Enumerado{2}}};
  EXPECT_EQ(busca[0], wire::Valor(campos));
}

// An exception without a declared type carries only its class and text. CodificaExcecao must
// rebuild the vector from those two and the client id.
TEST(VetorExcecao, ClasseETextoSemCampos) {
  std::string bytes = LeVetorHex("binmsg_c_exception_edatabaseerror");
  Resposta resp = DecodificaRespostaOk(bytes, Op("Web_Consulta", "ValidaUsuario"));
  EXPECT_TRUE(resp.excecao);
  EXPECT_EQ(resp.classe, "EDatabaseError");
  EXPECT_EQ(resp.texto, "Tabela inexistente");
  EXPECT_EQ(CodificaExcecao(IdDe(bytes), resp.classe, resp.texto), bytes);
}

// After the class and text strings, the fields are read by the EValidacao type from the vectors'
// catalog, and nothing may follow them. Passing the type and fields back to CodificaExcecao must
// reproduce the bytes.
TEST(VetorExcecao, TipoDeclaradoLevaCamposEmOrdemDeNome) {
  std::string bytes = LeVetorHex("binmsg_n_exception_with_fields");
  wire::Envelope env;
  wire::ErroDecodificacao erro;
  ASSERT_TRUE(wire::AbreEnvelope(bytes, 1 << 20, env, erro));
  wire::Leitor r(env.corpo);
  std::string_view classe, texto;
  ASSERT_TRUE(r.Str8(classe) && r.Str8(texto));
  const wire::Tipo& tipo = CatalogoDosVetores().TipoObrigatorio("EValidacao");
  wire::Estrutura campos;
  ASSERT_TRUE(wire::DecodificaCampos(r, tipo, campos, {}));
  EXPECT_EQ(r.Restante(), 0u);
  EXPECT_EQ(*campos.Campo("Codigo"), wire::Valor(std::int32_t{42}));
  EXPECT_EQ(*campos.Campo("Campo"), wire::Valor(wire::Texto{"sSenha"}));
  EXPECT_EQ(CodificaExcecao(IdDe(bytes), "EValidacao", "Campo obrigatório", &tipo, &campos), bytes);
}

// Once the envelope is opened, the compressed vector's body equals the plain vector's body after
// its kTamanhoCabecalho header bytes. Closing that body again with compression and a last argument
// of 0 must give the compressed bytes back.
TEST(VetorCompressao, CorpoComprimidoEhOMesmoDaRespostaSimples) {
  std::string simples = LeVetorHex("binmsg_b_response_validausuario");
  std::string comprimido = LeVetorHex("binmsg_j_response_validausuario_compressed");
  wire::Envelope env;
  wire::ErroDecodificacao erro;
  ASSERT_TRUE(wire::AbreEnvelope(comprimido, 1 << 20, env, erro)) << erro.oque;
  EXPECT_EQ(env.corpo, simples.substr(wire::kTamanhoCabecalho));
  EXPECT_EQ(wire::FechaEnvelope(env.cabecalho, env.corpo, true, 0), comprimido);
  // And the whole response decodes as the plain one does.
  Resposta resp = DecodificaRespostaOk(comprimido, Op("Web_Consulta", "ValidaUsuario"));
  EXPECT_EQ(RecodificaResposta(comprimido, Op("Web_Consulta", "ValidaUsuario"), resp), simples);
}

// With compression asked for but the last argument left out, this small body is written
// uncompressed.
TEST(VetorCompressao, CorpoPequenoNaoEhComprimido) {
  std::string simples = LeVetorHex("binmsg_b_response_validausuario");
  wire::Envelope env;
  wire::ErroDecodificacao erro;
  ASSERT_TRUE(wire::AbreEnvelope(simples, 1 << 20, env, erro));
  EXPECT_EQ(wire::FechaEnvelope(env.cabecalho, env.corpo, true), simples);
}

// The TCP frame is the message preceded by its length in four big-endian bytes. 0x4D is 77, the
// size of request vector a.
TEST(VetorTcp, QuadroEhOTamanhoBigEndianMaisAMensagem) {
  std::string quadro = LeVetorHex("binmsg_k_tcp_frame_validausuario");
  std::string mensagem = LeVetorHex("binmsg_a_request_validausuario");
  ASSERT_EQ(quadro.size(), mensagem.size() + 4);
  EXPECT_EQ(quadro.substr(0, 4), std::string("\x00\x00\x00\x4D", 4));
  EXPECT_EQ(quadro.substr(4), mensagem);
}

}  // namespace
}  // namespace kalmoro::services
