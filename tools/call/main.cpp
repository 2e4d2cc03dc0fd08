// kalmoro-call: calls any operation of ServLib on a running server and
// prints the answer as JSON.
//
//   kalmoro-call [--http URL | --tcp HOST:PORT] [--timeout S] [--out FILE] [--table | --dataset-json]
//                SERVICE OPERATION ['{"param": value, ...}']
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "json_valor.h"
#include "saida_binaria.h"
#include "services/catalogo.h"
#include "services/cliente/cliente.h"
#include "services/dataset/formata.h"
#include "services/dataset/leitor_bin2.h"

namespace kalmoro::call {

// The hook is a function-local static, so it is built on first use even when another file sets it
// during static initialisation. It holds an empty function until set, which the --table branch
// tests before calling it.
ImpressoraBinario& ImpressoraDeBinario() {
  static ImpressoraBinario impressora;
  return impressora;
}

namespace {

using nlohmann::json;
namespace sv = services;

constexpr char kUso[] =
    "uso: kalmoro-call [--http URL | --tcp HOST:PORTA] [--timeout SEGUNDOS] [--out ARQUIVO] [--table | --dataset-json]\n"
    "                  SERVICO OPERACAO ['{\"parametro\": valor, ...}']\n"
    "  padrão: --http http://127.0.0.1:8099/bin\n"
    "  --out grava o resultado Binary no arquivo; --table mostra um Binary em forma legível\n"
    "  --dataset-json mostra um stream de dataset como JSON\n"
    "  --list [SERVICO] lista as operações e suas assinaturas\n";

// Builds a readable signature, for example "Svc.Op(a: Integer, Out b: String): Boolean"; the
// result part is left out when the operation has no result.
std::string Assinatura(const sv::Operacao& op) {
  std::string s = op.servico + "." + op.nome + "(";
  for (std::size_t i = 0; i < op.parametros.size(); ++i) {
    const auto& p = op.parametros[i];
    if (i) s += ", ";
    if (p.direcao == sv::Direcao::Out) s += "Out ";
    if (p.direcao == sv::Direcao::InOut) s += "InOut ";
    s += p.nome + ": " + p.tipo->nome;
  }
  s += ")";
  if (op.resultado) s += ": " + op.resultado->nome;
  return s;
}

// Parses options and positional arguments, fills in the call's arguments from the JSON object,
// calls the server and prints the answer. It returns 0 on success, 1 when the server answers with
// an exception, and 2 on a usage error.
int Executa(int argc, char** argv) {
  std::string endereco = "http://127.0.0.1:8099/bin";
  std::string arquivoSaida;
  bool tabela = false;
  bool datasetJson = false;
  sv::OpcoesCliente opcoes;
  std::vector<std::string> posicionais;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Consumes the next argument as this option's value, advancing `i`, and throws when the option
    // is last.
    auto proximo = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " precisa de um valor");
      return argv[++i];
    };
    if (a == "--http") {
      endereco = proximo();
      // A bare host:port is accepted by prefixing the scheme.
      if (endereco.rfind("http://", 0) != 0) endereco = "http://" + endereco;
    } else if (a == "--tcp") {
      endereco = "tcp://" + proximo();
    } else if (a == "--timeout") {
      // Seconds may be fractional: 1.5 becomes 1500 ms.
      opcoes.timeout = std::chrono::milliseconds(static_cast<long>(std::stod(proximo()) * 1000));
    } else if (a == "--out") {
      arquivoSaida = proximo();
    } else if (a == "--table") {
      tabela = true;
    } else if (a == "--dataset-json") {
      datasetJson = true;
    } else if (a == "--list") {
      // Whatever argument follows --list is taken as the service filter, and listing ends the run
      // at once, ignoring any later arguments.
      std::string filtro = i + 1 < argc ? argv[++i] : "";
      for (const auto& s : sv::ServLib().Servicos()) {
        if (!filtro.empty() && !services::wire::MesmoNome(filtro, s.nome)) continue;
        for (const auto& op : s.operacoes) std::cout << Assinatura(op) << "\n";
      }
      return 0;
    } else if (a == "-h" || a == "--help") {
      std::cout << kUso;
      return 0;
    } else {
      posicionais.push_back(a);
    }
  }
  // Needs service and operation, and optionally the parameter object.
  if (posicionais.size() < 2 || posicionais.size() > 3) {
    std::cerr << kUso;
    return 2;
  }
  const sv::Operacao* op = sv::ServLib().OperacaoPorNome(posicionais[0], posicionais[1]);
  if (op == nullptr) {
    std::cerr << "kalmoro-call: operação desconhecida " << posicionais[0] << "." << posicionais[1] << "\n";
    return 2;
  }
  json entrada = posicionais.size() == 3 ? json::parse(posicionais[2]) : json::object();
  if (!entrada.is_object()) throw std::invalid_argument("os parâmetros vão num objeto JSON");
  std::vector<sv::wire::Valor> args;
  // Every parameter, including Out ones, gets its default, so `args` lines up by index with
  // `op->parametros`.
  for (const auto& p : op->parametros) args.push_back(sv::wire::ValorPadrao(*p.tipo));
  for (const auto& [nome, valor] : entrada.items()) {
    int i = op->IndiceParametro(nome);
    // JSON keys may only name parameters that carry input; naming an Out parameter or an unknown
    // one fails before any call is made.
    if (i < 0 || !op->parametros[i].Entra()) {
      throw std::invalid_argument(Assinatura(*op) + " não tem o parâmetro de entrada " + nome);
    }
    args[i] = ValorDeJson(valor, *op->parametros[i].tipo, nome);
  }

  auto cliente = sv::ClienteBin::ParaEndereco(endereco, opcoes);
  sv::Resposta r = cliente->Chama(*op, args);
  if (r.excecao) {
    // A server exception is printed as JSON on stdout. The replace handler swaps invalid UTF-8 for
    // a replacement character rather than letting dump throw.
    std::cout << json{{"exception", r.classe}, {"message", r.texto}}.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    return 1;
  }
  json saida = json::object();
  if (op->resultado) {
    auto* bin = std::get_if<sv::wire::Binario>(&r.resultado.v);
    sv::wire::ErroDecodificacao erroDs;
    // A Binary result is shown in order of preference: written to --out, decoded as a dataset with
    // --dataset-json, printed by the table hook with --table, and otherwise as JSON with base64
    // text. A dataset that fails to decode, or a hook that returns false, falls through to the
    // next form.
    if (bin && !arquivoSaida.empty()) {
      std::ofstream f(arquivoSaida, std::ios::binary);
      f.write(bin->bytes.data(), static_cast<std::streamsize>(bin->bytes.size()));
      if (!f) throw std::runtime_error("não foi possível gravar " + arquivoSaida);
      saida["Result"] = {{"file", arquivoSaida}, {"bytes", bin->bytes.size()}};
    } else if (services::dataset::StreamBin2 ds; bin && datasetJson && services::dataset::LeStreamBin2(bin->bytes, ds, erroDs)) {
      saida["Result"] = json::parse(services::dataset::FormataJson(ds));
    } else if (bin && tabela && ImpressoraDeBinario() && ImpressoraDeBinario()(bin->bytes, std::cout)) {
      saida["Result"] = {{"bytes", bin->bytes.size()}};
    } else {
      saida["Result"] = JsonDeValor(r.resultado, *op->resultado);
    }
  }
  for (std::size_t i = 0; i < op->parametros.size(); ++i) {
    // Out and InOut parameters are printed under their own names next to "Result".
    if (op->parametros[i].Sai()) saida[op->parametros[i].nome] = JsonDeValor(r.argumentos[i], *op->parametros[i].tipo);
  }
  std::cout << saida.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace
}  // namespace kalmoro::call

// Any exception that escapes, including bad JSON and bad options, ends with a message on stderr
// and exit code 2.
int main(int argc, char** argv) {
  try {
    return kalmoro::call::Executa(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "kalmoro-call: " << e.what() << "\n";
    return 2;
  }
}
