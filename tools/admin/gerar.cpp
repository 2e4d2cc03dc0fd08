/*
 * Runs the gerar command and adds the demo's generated catalogue. Gera parses its words and
 * resolves the target to a database configuration. It creates an empty library first when the
 * target has none, then configures the shared database and index dialect. It then runs
 * GeraCatalogo with a progress callback and closes the database. AcrescentaCatalogoDemo relies on
 * its caller having configured the database already, generates a fixed catalogue and reindexes
 * every code in the range it reports.
 */
#include "gerar.h"

#include <filesystem>
#include <iostream>

#include "alvo.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/schema.h"
#include "gerador/gerador.h"
#include "progresso.h"
#include "search/dicionario.h"

namespace kalmoro::admin {
namespace {

int Uso() {
  std::cerr << "usage: kalmoro-admin gerar TARGET --obras N [--semente S] [--bibliotecas B]\n";
  return 2;
}

}  // namespace

int Gera(const std::vector<std::string>& args) {
  std::string alvo;
  gerador::OpcoesGerador o;
  // -1 marks --obras as not given, so the check after the loop rejects a missing count, while an
  // explicit zero passes.
  o.obras = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    long long n = 0;
    // A value flag takes the next word only when it parses as a non-negative number. Otherwise the
    // flag itself starts with -- and ends in the usage message, and a repeated flag overwrites the
    // earlier value.
    if ((args[i] == "--obras" || args[i] == "--semente" || args[i] == "--bibliotecas") && i + 1 < args.size() &&
        LeNumero(args[i + 1], n) && n >= 0) {
      if (args[i] == "--obras") o.obras = n;
      if (args[i] == "--semente") o.semente = static_cast<std::uint64_t>(n);
      if (args[i] == "--bibliotecas") o.bibliotecas = static_cast<int>(n);
      ++i;
    } else if (alvo.empty() && args[i].rfind("--", 0) != 0) {
      alvo = args[i];
    } else {
      return Uso();
    }
  }
  // The parser accepts any n >= 0, so --bibliotecas 0 is rejected only here.
  if (alvo.empty() || o.obras < 0 || o.bibliotecas < 1) return Uso();
  try {
    data::ConfigBanco config = ConfigDoAlvo(alvo);
    {
      // PostgreSQL has no file to test, so the server is always asked; for SQLite a missing file
      // means no library yet, and opening it is skipped.
      const bool existe = config.motor == data::Motor::PostgreSQL || std::filesystem::exists(config.conexao);
      bool temBiblioteca = false;
      if (existe) {
        auto c = data::OpenConnection(config);
        // c goes out of scope at the end of this block, before ConfiguraBanco sets up the shared
        // database.
        temBiblioteca = data::ExisteBiblioteca(*c);
      }
      if (!temBiblioteca) {
        CriaBibliotecaVazia(config, false);
        std::cerr << "kalmoro-admin: library created\n";
      }
    }
    config.criaArquivo = false;
    data::ConfiguraBanco(config);
    data::ConfiguraDialeto(config.motor == data::Motor::SQLite ? data::kIndiceSQLite : data::kIndicePG);
    Progresso progresso(std::cerr, o.obras, "works");
    // The callback receives the count of works done so far; Progresso decides itself when to
    // redraw.
    const gerador::ResumoGerador r = gerador::GeraCatalogo(o, [&](std::int64_t n) { progresso.Atualiza(n); });
    const double s = progresso.Termina();
    std::cerr << "gerar: " << r.obras << " works (codes " << r.primeiraObra << " to " << r.ultimaObra << "), "
              << r.exemplares << " items, " << r.numeros << " issues, " << r.artigos << " articles, "
              << r.autoridades << " authorities, " << r.editoras << " publishers in " << Duracao(s) << "\n";
    data::EncerraBanco();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "\nkalmoro-admin: " << e.what() << "\n";
    return 1;
  }
}

void AcrescentaCatalogoDemo(std::ostream& progresso) {
  gerador::OpcoesGerador o;
  o.obras = 200;
  o.semente = 2026;
  o.bibliotecas = 3;
  o.fracaoPeriodicos = 0.05;
  const gerador::ResumoGerador r = gerador::GeraCatalogo(o);
  search::TDicionario dicionario(true);
  // Each code from first to last is reindexed in turn; for example, first 501 and last 700 mean
  // 200 calls.
  for (std::int64_t obra = r.primeiraObra; obra <= r.ultimaObra; ++obra) dicionario.ReindexaObra(static_cast<int>(obra));
  progresso << "kalmoro-admin: " << r.obras << " generated works with " << r.artigos << " articles indexed\n";
}

}  // namespace kalmoro::admin
