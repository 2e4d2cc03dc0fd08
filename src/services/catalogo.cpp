/*
 * Turns signature text into the catalogue's types, services and operations. Each Define method
 * splits its text with Separa, reads each piece with LeDeclaracao, and resolves type names through
 * TipoObrigatorio, so a type must be defined before any structure, array or operation that names
 * it. Types and services are kept in deques, which keep the references and pointers already handed
 * out valid as more are added. Lookups are linear scans: service, operation and parameter names
 * are compared through wire::MesmoNome, and type names are compared exactly.
 */
#include "services/catalogo.h"

#include <stdexcept>

namespace kalmoro::services {
namespace {

// Trims only blanks, newlines and tabs from both ends.
std::string_view Apara(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool Vazio(std::string_view s) {
  s = Apara(s);
  // A dash or an em dash counts as empty, so a result written as "—" means no result.
  return s.empty() || s == "—" || s == "-";
}

std::vector<std::string_view> Separa(std::string_view lista, char separador) {
  std::vector<std::string_view> partes;
  // An empty list yields no parts; otherwise every separator adds one part, so "a,,b" gives three
  // parts with an empty middle one.
  if (Vazio(lista)) return partes;
  std::size_t inicio = 0;
  while (true) {
    std::size_t fim = lista.find(separador, inicio);
    partes.push_back(Apara(lista.substr(inicio, fim == std::string_view::npos ? fim : fim - inicio)));
    if (fim == std::string_view::npos) break;
    inicio = fim + 1;
  }
  return partes;
}

// "Out nome: Tipo" -> direction, name, type name
void LeDeclaracao(std::string_view texto, Direcao& direcao, std::string& nome, std::string& tipo) {
  std::size_t dois = texto.find(':');
  if (dois == std::string_view::npos) throw std::logic_error("declaração sem tipo: " + std::string(texto));
  std::string_view esquerda = Apara(texto.substr(0, dois));
  tipo = std::string(Apara(texto.substr(dois + 1)));
  direcao = Direcao::In;
  // InOut is tested before Out, and each prefix must be followed by a blank, so "Outer: Integer"
  // stays an In parameter named Outer.
  if (esquerda.starts_with("InOut ")) {
    direcao = Direcao::InOut;
    esquerda = Apara(esquerda.substr(6));
  } else if (esquerda.starts_with("Out ")) {
    direcao = Direcao::Out;
    esquerda = Apara(esquerda.substr(4));
  }
  // A name that is empty or holds a blank throws, as in "my name: String".
  if (esquerda.empty() || esquerda.find(' ') != std::string_view::npos) {
    throw std::logic_error("nome inválido na declaração: " + std::string(texto));
  }
  nome = std::string(esquerda);
}

}  // namespace

int Operacao::IndiceParametro(std::string_view n) const {
  for (std::size_t i = 0; i < parametros.size(); ++i) {
    if (wire::MesmoNome(parametros[i].nome, n)) return static_cast<int>(i);
  }
  return -1;
}

Catalogo::Catalogo() {
  using wire::Genero;
  const std::pair<const char*, Genero> base[] = {
      {"Integer", Genero::Integer},       {"Int64", Genero::Int64},
      {"Double", Genero::Double},         {"Currency", Genero::Currency},
      {"Decimal", Genero::Decimal},       {"Boolean", Genero::Boolean},
      {"DateTime", Genero::DateTime},     {"String", Genero::String},
      {"AnsiString", Genero::String},     {"Utf8String", Genero::Utf8String},
      {"Xml", Genero::Utf8String},        {"WideString", Genero::WideString},
      {"Binary", Genero::Binary},         {"Guid", Genero::Guid},
      {"Variant", Genero::Variant},
  };
  // Registers each base type by name; AnsiString shares the genre of String, and Xml shares that
  // of Utf8String.
  for (const auto& [nome, genero] : base) NovoTipo(genero, nome);
}

wire::Tipo& Catalogo::NovoTipo(wire::Genero genero, std::string nome) {
  // Names are compared exactly here, so defining the same name a second time throws.
  if (TipoPorNome(nome) != nullptr) throw std::logic_error("tipo definido duas vezes: " + nome);
  wire::Tipo& t = tipos_.emplace_back();
  t.genero = genero;
  t.nome = std::move(nome);
  return t;
}

const wire::Tipo& Catalogo::DefineEnumeracao(std::string nome, std::string_view valores) {
  wire::Tipo& t = NovoTipo(wire::Genero::Enumeracao, std::move(nome));
  for (auto v : Separa(valores, ',')) t.valores.emplace_back(v);
  // A list such as "" or "—" leaves no values and throws.
  if (t.valores.empty()) throw std::logic_error("enumeração vazia: " + t.nome);
  return t;
}

const wire::Tipo& Catalogo::DefineEstrutura(std::string nome, std::string_view campos) {
  // Fields are resolved before NovoTipo is called, so a structure cannot name itself as the type
  // of one of its fields.
  std::vector<wire::Campo> lista;
  for (auto c : Separa(campos, ',')) {
    Direcao d;
    std::string n, tipo;
    LeDeclaracao(c, d, n, tipo);
    lista.push_back({n, &TipoObrigatorio(tipo)});
  }
  wire::Tipo& t = NovoTipo(wire::Genero::Estrutura, std::move(nome));
  t.campos = std::move(lista);
  t.ordemFio = wire::OrdemDosCampos(t.campos);
  return t;
}

const wire::Tipo& Catalogo::DefineArranjo(std::string nome, std::string_view elemento) {
  const wire::Tipo& e = TipoObrigatorio(Apara(elemento));
  wire::Tipo& t = NovoTipo(wire::Genero::Arranjo, std::move(nome));
  t.elemento = &e;
  return t;
}

const Operacao& Catalogo::DefineOperacao(std::string_view servico, std::string nome, std::string_view parametros,
                                         std::string_view resultado) {
  // A service is created along with its first operation; the cast is needed because the lookup
  // answers a pointer to const into servicos_.
  Servico* s = const_cast<Servico*>(ServicoPorNome(servico));
  if (s == nullptr) s = &servicos_.emplace_back(Servico{std::string(servico), {}});
  if (OperacaoPorNome(servico, nome) != nullptr) {
    throw std::logic_error("operação definida duas vezes: " + std::string(servico) + "." + nome);
  }
  Operacao op;
  op.servico = s->nome;
  op.nome = std::move(nome);
  for (auto p : Separa(parametros, ',')) {
    Parametro par;
    std::string tipo;
    LeDeclaracao(p, par.direcao, par.nome, tipo);
    par.tipo = &TipoObrigatorio(tipo);
    op.parametros.push_back(std::move(par));
  }
  // A result of "" or a dash leaves resultado null, meaning the operation answers nothing.
  if (!Vazio(resultado)) op.resultado = &TipoObrigatorio(Apara(resultado));
  return s->operacoes.emplace_back(std::move(op));
}

const wire::Tipo* Catalogo::TipoPorNome(std::string_view nome) const {
  // Widestring is accepted as WideString; every other type name must match exactly, letter case
  // included.
  if (nome == "Widestring") nome = "WideString";  // both spellings are in use
  for (const auto& t : tipos_) {
    if (t.nome == nome) return &t;
  }
  return nullptr;
}

const wire::Tipo& Catalogo::TipoObrigatorio(std::string_view nome) const {
  const wire::Tipo* t = TipoPorNome(nome);
  if (t == nullptr) throw std::logic_error("tipo desconhecido: " + std::string(nome));
  return *t;
}

const Servico* Catalogo::ServicoPorNome(std::string_view nome) const {
  for (const auto& s : servicos_) {
    if (wire::MesmoNome(s.nome, nome)) return &s;
  }
  return nullptr;
}

const Operacao* Catalogo::OperacaoPorNome(std::string_view servico, std::string_view operacao) const {
  const Servico* s = ServicoPorNome(servico);
  if (s == nullptr) return nullptr;
  for (const auto& op : s->operacoes) {
    if (wire::MesmoNome(op.nome, operacao)) return &op;
  }
  return nullptr;
}

}  // namespace kalmoro::services
