// Bad input never crashes, hangs or allocates without bound: every malformed
// message gets an exception message naming what was wrong.
#include <gtest/gtest.h>
#include <zlib.h>

#include "data/cp1252.h"
#include "services/dispatch.h"
#include "services/mensagem.h"
#include "vetores_hex.h"

namespace kalmoro::services {
namespace {

// Closes an envelope with an empty body, then overwrites byte 5 with the given flags. Flag 1 marks
// a compressed body, so the compression cases below can attach any bytes.
std::string Cabecalho(std::uint8_t flags = 0, std::uint8_t tipo = 0) {
  wire::Cabecalho c;
  c.tipo = tipo;
  std::string h = wire::FechaEnvelope(c, "", false);
  h[5] = static_cast<char>(flags);
  return h;
}

// Appends the two names and raw argument bytes to an empty header, so the argument encoding can be
// malformed on purpose.
std::string Corpo(std::string_view servico, std::string_view operacao, std::string_view resto) {
  wire::Escritor w;
  w.Str8(servico);
  w.Str8(operacao);
  w.Bytes(resto);
  return Cabecalho() + w.Saida();
}

// Encodes through Escritor so the byte order is the one messages use.
std::string U32(std::uint32_t v) {
  wire::Escritor w;
  w.U32(v);
  return w.Saida();
}

// zlib at level 9 into a buffer sized by compressBound; the result is resized to the length
// compress2 reports.
std::string Comprime(const std::string& s) {
  uLongf n = compressBound(s.size());
  std::string out(n, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(s.data()), s.size(), 9);
  out.resize(n);
  return out;
}

// Decodes an answer that must be an exception and returns its text.
std::string TextoDaExcecao(const std::string& resposta) {
  // Opens the answer with a 1 MiB limit and requires an exception of class "Exception". The text
  // is converted from CP1252 to UTF-8 so accented fragments such as "cabeçalho" match.
  wire::Envelope env;
  wire::ErroDecodificacao erro;
  EXPECT_TRUE(wire::AbreEnvelope(resposta, 1 << 20, env, erro)) << erro.oque;
  EXPECT_EQ(env.cabecalho.tipo, wire::kTipoExcecao);
  wire::Leitor r(env.corpo);
  std::string_view classe, texto;
  EXPECT_TRUE(r.Str8(classe) && r.Str8(texto));
  EXPECT_EQ(classe, "Exception");
  return data::Cp1252ParaUtf8(texto);
}

struct Caso {
  const char* nome;
  std::string mensagem;
  const char* trecho;  // part of the expected text
};

TEST(Malformadas, TabelaDeMensagensRuins) {
  RegistraServicos();
  // 80 MiB of zeros compress to a small body but inflate past 64 MiB, so inflation has to stop at
  // the limit.
  std::string bomba = Comprime(std::string(80u << 20, '\0'));  // inflates past the 64 MiB limit
  Caso casos[] = {
      {"vazia", "", "menor que o cabeçalho"},
      {"lixo", std::string(100, 'x'), "assinatura"},
      {"assinatura errada", "RO106" + Cabecalho().substr(5), "assinatura"},
      {"envelope cifrado", "roroc" + Cabecalho().substr(5), "assinatura"},
      {"tipo exceção", Cabecalho(0, 1), "não é uma requisição"},
      {"tipo evento", Cabecalho(0, 2), "tipo de mensagem"},
      {"sem nomes", Cabecalho(), "truncada"},
      {"nome longo demais", Cabecalho() + U32(0xFFFFFFF0) + "abc", "além do fim"},
      {"sem argumentos", Corpo("PesquisaService", "Soma", ""), "parâmetro x"},
      {"argumento pela metade", Corpo("PesquisaService", "Soma", U32(1) + "\x02\x00"), "parâmetro y"},
      {"struct de outro tipo",
       Corpo("Web_Consulta", "IncluiSugestao", U32(1) + U32(0) + "\x01" + U32(8) + "TUsuario"), "TSugestao"},
      {"marca de struct inválida", Corpo("Web_Consulta", "IncluiSugestao", U32(1) + U32(0) + "\x07"), "marca"},
      {"ordinal fora da enumeração", Corpo("Web_Consulta", "DadosTabela", U32(99)), "ordinal 99"},
      {"array imenso",
       Corpo("Busca", "Busca", U32(0) + "\x01" + U32(0x7FFFFFFF)), "elementos além do fim"},
      {"elementos demais",
       Corpo("Busca", "Busca", U32(0) + "\x01" + U32(2u << 20) + std::string(8u << 20, '\0')), "demais"},
      {"binary imenso", Corpo("DBServ", "UpdateData", "\x01" + U32(0x7FFFFFFF)), "bytes além do fim"},
      {"compressão inválida", Cabecalho(1) + "\x78\x9C garbage", "comprimido"},
      {"compressão truncada", Cabecalho(1) + Comprime(Corpo("Portal", "Hello", "").substr(28)).substr(0, 6),
       "truncado"},
      {"bomba de compressão", Cabecalho(1) + bomba, "maior que o limite"},
  };
  // SCOPED_TRACE labels each failure with the case name.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::string texto = TextoDaExcecao(ProcessaMensagemBinaria(caso.mensagem, {}));
    EXPECT_NE(texto.find(caso.trecho), std::string::npos) << texto;
  }
}

// A 64-byte limit against a body of over 100 bytes. The previous options are restored before the
// assertion, so a failed check leaves later tests with the normal limit.
TEST(Malformadas, MensagemMaiorQueOLimiteEhRecusadaAntesDeLer) {
  RegistraServicos();
  OpcoesProtocolo antes = OpcoesProtocoloAtuais();
  OpcoesProtocolo pequeno = antes;
  pequeno.tamanhoMaximo = 64;
  DefineOpcoesProtocolo(pequeno);
  std::string pedido = Corpo("Web_Consulta", "MontaFichas", U32(100) + std::string(100, 'a') + U32(0));
  std::string texto = TextoDaExcecao(ProcessaMensagemBinaria(pedido, {}));
  DefineOpcoesProtocolo(antes);
  EXPECT_NE(texto.find("maior que o limite de 64"), std::string::npos) << texto;
}

// Every strict prefix of a valid request, including the empty one, must produce an exception with
// some text.
TEST(Malformadas, TodoPrefixoDeUmaRequisicaoValidaDaExcecao) {
  RegistraServicos();
  std::string valida = testes::LeVetorHex("binmsg_a_request_validausuario");
  for (std::size_t n = 0; n < valida.size(); ++n) {
    std::string texto = TextoDaExcecao(ProcessaMensagemBinaria(valida.substr(0, n), {}));
    EXPECT_FALSE(texto.empty());
  }
}

// Soma gets 1 and 2 followed by "resto". Byte 6 of the answer is its type, which must be a normal
// message, not an exception.
TEST(Malformadas, BytesAposOUltimoArgumentoSaoTolerados) {
  RegistraServicos();
  std::string pedido = Corpo("PesquisaService", "Soma", U32(1) + U32(2) + "resto");
  std::string resposta = ProcessaMensagemBinaria(pedido, {});
  EXPECT_EQ(resposta[6], wire::kTipoMensagem);
}

}  // namespace
}  // namespace kalmoro::services
