// Struct field order, typed access to ServLib's C++ types, and the two forms
// of String (text converted to windows-1252, or bytes passed untouched).
#include <gtest/gtest.h>

#include "services/chamada.h"
#include "services/dispatch.h"
#include "services/mensagem.h"
#include "services/registro.h"
#include "services/servlib/conversao.h"
#include "substituicao.h"

namespace kalmoro::services {
namespace {

// Each name becomes a field with no type, and the index order that OrdemDosCampos returns is
// mapped back to names.
std::vector<std::string> NomesNaOrdem(std::vector<std::string> nomes) {
  std::vector<wire::Campo> campos;
  for (auto& n : nomes) campos.push_back({n, nullptr});
  std::vector<std::string> saida;
  for (auto i : wire::OrdemDosCampos(campos)) saida.push_back(nomes[i]);
  return saida;
}

// The cases show that case is ignored ("param0" comes before "Param1"), digits sort before letters
// and the underscore after them ("a1" < "aZ" < "a_b"), and a prefix comes before its extensions
// ("a" first).
TEST(OrdemDosCampos, PorNomeSemCaixaDigitosAntesSublinhadoDepoisPrefixoPrimeiro) {
  EXPECT_EQ(NomesNaOrdem({"Ok", "sMsg", "Codigo", "Nome", "Tipo", "Biblioteca", "Bloqueio_SugAq", "sEmail", "Curso"}),
            (std::vector<std::string>{"Biblioteca", "Bloqueio_SugAq", "Codigo", "Curso", "Nome", "Ok", "sEmail",
                                      "sMsg", "Tipo"}));
  EXPECT_EQ(NomesNaOrdem({"a_b", "aZ", "a1", "a"}), (std::vector<std::string>{"a", "a1", "aZ", "a_b"}));
  EXPECT_EQ(NomesNaOrdem({"Param1", "param0"}), (std::vector<std::string>{"param0", "Param1"}));
}

TEST(OrdemDosCampos, OpcaoDeOrdemDeDeclaracao) {
  const wire::Tipo& t = ServLib().TipoObrigatorio("TUsuario");
  servlib::TUsuario u;
  u.Ok = true;
  u.Biblioteca = 7;
  // Biblioteca = 7 and Ok = true give each ordering a distinct first field to look for.
  wire::Valor v = servlib::ParaValor(u);
  wire::Escritor porNome, declaracao;
  wire::CodificaValor(porNome, t, v, {false});
  wire::CodificaValor(declaracao, t, v, {true});
  const std::size_t inicio = 1 + 4 + 8;  // flag + str8("TUsuario")
  // With name order, the four bytes after the type name start with Biblioteca's 7. With
  // declaration order, they start with Ok's 1.
  EXPECT_EQ(porNome.Saida().substr(inicio, 4), std::string("\x07\0\0\0", 4)) << "Biblioteca primeiro";
  EXPECT_EQ(declaracao.Saida().substr(inicio, 4), std::string("\x01\0\0\0", 4)) << "Ok primeiro";

  wire::Leitor r(declaracao.Saida());
  wire::Valor lido;
  // Decoding must use the same ordering option as encoding to recover the struct.
  ASSERT_TRUE(wire::DecodificaValor(r, t, lido, {true}));
  EXPECT_EQ(servlib::DeValor<servlib::TUsuario>(lido), u);
}

TEST(TiposCpp, StructsAninhadasEArraysIdaEVolta) {
  servlib::TParamBusca p;
  p.iTipoBusca = 2;
  p.aiCampos.Param0 = static_cast<int>(servlib::roCamposBusca::TITULO_CAMPO);
  p.asPalavras.Param0 = "ação";
  p.CmpVorn.sIdioma = "por";
  p.CmpVorn.bBuscaEspecifica = true;
  const wire::Tipo& t = ServLib().TipoObrigatorio("TParamBusca");
  wire::Escritor w;
  wire::CodificaValor(w, t, servlib::ParaValor(p), {});
  wire::Leitor r(w.Saida());
  wire::Valor v;
  ASSERT_TRUE(wire::DecodificaValor(r, t, v, {}));
  // Restante() being 0 shows that the decoder used every byte the encoder wrote.
  EXPECT_EQ(r.Restante(), 0u);
  EXPECT_EQ(servlib::DeValor<servlib::TParamBusca>(v), p);

  servlib::roBiblioteca bibs{{1, "Central"}, {2, "Setorial"}};
  const wire::Tipo& tb = ServLib().TipoObrigatorio("roBiblioteca");
  wire::Escritor wb;
  wire::CodificaValor(wb, tb, servlib::ParaValor(bibs), {});
  wire::Leitor rb(wb.Saida());
  ASSERT_TRUE(wire::DecodificaValor(rb, tb, v, {}));
  EXPECT_EQ(servlib::DeValor<servlib::roBiblioteca>(v), bibs);

  // Enum arrays are checked through ParaValor and DeValor only, without encoding.
  servlib::roaiOpBooleano ops{servlib::roOpBooleano::NAO_OP, servlib::roOpBooleano::E_OP};
  EXPECT_EQ(servlib::DeValor<servlib::roaiOpBooleano>(servlib::ParaValor(ops)), ops);
}

TEST(TiposCpp, OperacaoComArgumentosTipados) {
  // The replacement lasts until troca is destroyed at the end of the test; then the registered
  // implementation is restored.
  testes::SubstituiOperacao troca("Web_Consulta", "BuscaWeb", [](Chamada& c) {
    auto p = c.Arg<servlib::TParamBusca>("Parametros");
    servlib::TBuscaWeb r;
    r.Resultados = p.iNumCampos * 10;
    r.Mensagem = p.asPalavras.Param0 + (c.Arg<bool>("bPortal") ? " portal" : "");
    c.Resultado(r);
  });
  const Operacao& op = *ServLib().OperacaoPorNome("Web_Consulta", "BuscaWeb");
  servlib::TParamBusca p;
  p.iNumCampos = 3;
  p.asPalavras.Param0 = "redes";
  std::string bytes =
      ProcessaMensagemBinaria(CodificaRequisicao(op, {servlib::ParaValor(p), true, false}, {}, {}), {});
  Resposta resp;
  wire::ErroDecodificacao erro;
  ASSERT_TRUE(DecodificaResposta(bytes, op, 1 << 20, {}, resp, erro)) << erro.oque;
  ASSERT_FALSE(resp.excecao) << resp.texto;
  auto r = servlib::DeValor<servlib::TBuscaWeb>(resp.resultado);
  EXPECT_EQ(r.Resultados, 30);
  EXPECT_EQ(r.Mensagem, "redes portal");
}

TEST(Texto, StringViraWindows1252MasBytesBrutosPassamIntactos) {
  testes::SubstituiOperacao troca("WebFunc", "getISO2709", [](Chamada& c) {
    if (c.Arg<std::int32_t>("Obra") == 1) {
      // Bytes handed to ResultadoBytes must reach the client exactly as given.
      c.ResultadoBytes("\xC3\xA7\x81");  // already bytes: not converted
    } else {
      c.Resultado(std::string("ç"));
    }
  });
  const Operacao& op = *ServLib().OperacaoPorNome("WebFunc", "getISO2709");
  // Reads the last three bytes of the encoded answer, where the string result ends.
  auto resultadoCru = [&](std::int32_t obra) {
    std::string bytes = ProcessaMensagemBinaria(CodificaRequisicao(op, {obra}, {}, {}), {});
    return bytes.substr(bytes.size() - 3);
  };
  EXPECT_EQ(resultadoCru(1), "\xC3\xA7\x81");
  EXPECT_EQ(resultadoCru(2).substr(2), "\xE7");  // one byte, cp1252
}

// Every byte value from 0 to 255 is decoded as String and encoded again. The output must equal the
// input, so bytes that windows-1252 leaves undefined still survive the round trip.
TEST(Texto, WindowsBijecaoNosBytesIndefinidos) {
  const wire::Tipo& s = ServLib().TipoObrigatorio("String");
  std::string todos;
  for (int i = 0; i < 256; ++i) todos.push_back(static_cast<char>(i));
  wire::Escritor w;
  w.Str8(todos);
  wire::Leitor r(w.Saida());
  wire::Valor v;
  ASSERT_TRUE(wire::DecodificaValor(r, s, v, {}));
  wire::Escritor de_novo;
  wire::CodificaValor(de_novo, s, v, {});
  EXPECT_EQ(de_novo.Saida(), w.Saida());
}

}  // namespace
}  // namespace kalmoro::services
