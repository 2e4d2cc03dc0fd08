/*
 * Runs the reindex command. It parses its words, configures the shared database, then reindexes
 * the works in the chosen range in batches of lote codes. Each batch is one transaction, committed
 * before the state file records its last code. A run resumes from that code when the saved range
 * matches, stops between batches on SIGINT or SIGTERM, and runs vacuum analyze on PostgreSQL after
 * a complete run. Exit codes: 0 done, 1 error, 2 usage, 3 some works failed, 130 interrupted.
 */
#include "reindex.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "alvo.h"
#include "data/database.h"
#include "data/dialect.h"
#include "data/paths.h"
#include "data/pool.h"
#include "data/query.h"
#include "data/query_aux.h"
#include "data/transacao.h"
#include "progresso.h"
#include "search/dicionario.h"

namespace kalmoro::admin {
namespace {

// Set only by AoInterromper, which the signal handlers call, and read once per batch by the main
// loop.
volatile std::sig_atomic_t g_interrompido = 0;

extern "C" void AoInterromper(int) { g_interrompido = 1; }

struct Opcoes {
  std::string alvo;
  long long de = 1;
  // The largest 32-bit int, so by default every code that fits the int passed to ReindexaObra is
  // covered.
  long long ate = 2147483647LL;
  int lote = 100;
  std::string estado;
  bool doInicio = false;
};

int Uso() {
  std::cerr << "usage: kalmoro-admin reindex TARGET [--de N] [--ate M] [--lote K] [--estado FILE] [--do-inicio]\n";
  return 2;
}

// The state file: "range N M" and "last C" lines.
struct Estado {
  // de and ate are the requested range; ultimo is the last code of the last committed batch.
  long long de = 0, ate = 0, ultimo = 0;
};

bool LeEstado(const std::string& caminho, Estado& e) {
  std::ifstream in(caminho);
  if (!in) return false;
  std::string chave;
  bool temFaixa = false, temUltimo = false;
  // Keys may come in any order, a later line overwrites an earlier one, and unknown words are
  // skipped.
  while (in >> chave) {
    if (chave == "range") temFaixa = static_cast<bool>(in >> e.de >> e.ate);
    if (chave == "last") temUltimo = static_cast<bool>(in >> e.ultimo);
  }
  // A file missing either line counts as no state, so the run starts from --de.
  return temFaixa && temUltimo;
}

// Written whole under another name and renamed, so a crash never leaves half a file.
void GravaEstado(const std::string& caminho, const Estado& e) {
  const std::string temp = caminho + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "range " << e.de << " " << e.ate << "\nlast " << e.ultimo << "\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + temp);
  }
  std::filesystem::rename(temp, caminho);
}

std::string EstadoPadrao(const data::ConfigBanco& config) {
  // For SQLite the state file sits beside the database, e.g. lib.db.reindex.
  if (config.motor == data::Motor::SQLite) return config.conexao + ".reindex";
  char nome[64];
  // PostgreSQL has no database file, so the name comes from a hash of the connection string,
  // written as 16 hex digits.
  std::snprintf(nome, sizeof nome, "reindex_%016zx.txt", std::hash<std::string>{}(config.conexao));
  std::error_code ec;
  // Errors are ignored here; an unusable folder shows up later as GravaEstado's write error.
  std::filesystem::create_directories(data::DirTemp(), ec);
  return data::DirTemp() + nome;
}

std::string Faixa(long long de, long long ate) {
  // The lower bound is exclusive: Faixa(0, 10) selects codes 1 to 10, which is why depoisDe starts
  // at de - 1.
  return " where Codigo > " + std::to_string(de) + " and Codigo <= " + std::to_string(ate);
}

}  // namespace

int Reindexa(const std::vector<std::string>& args) {
  Opcoes o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    long long n = 0;
    const bool temValor = i + 1 < args.size();
    // Unlike gerar, negative numbers are accepted here; only lote < 1 and de > ate are rejected
    // after the loop.
    if ((a == "--de" || a == "--ate" || a == "--lote") && temValor && LeNumero(args[i + 1], n)) {
      ++i;
      if (a == "--de") o.de = n;
      if (a == "--ate") o.ate = n;
      if (a == "--lote") o.lote = static_cast<int>(n);
    } else if (a == "--estado" && temValor) {
      // The next word becomes the file name even if it starts with --.
      o.estado = args[++i];
    } else if (a == "--do-inicio") {
      o.doInicio = true;
    } else if (o.alvo.empty() && a.rfind("--", 0) != 0) {
      o.alvo = a;
    } else {
      return Uso();
    }
  }
  if (o.alvo.empty() || o.lote < 1 || o.de > o.ate) return Uso();

  data::ConfigBanco config = ConfigDoAlvo(o.alvo);
  config.criaArquivo = false;
  if (config.motor == data::Motor::SQLite && !std::filesystem::exists(config.conexao)) {
    std::cerr << "kalmoro-admin: " << config.conexao << " does not exist\n";
    return 1;
  }
  if (o.estado.empty()) o.estado = EstadoPadrao(config);
  data::ConfiguraBanco(config);
  data::ConfiguraDialeto(config.motor == data::Motor::SQLite ? data::kIndiceSQLite : data::kIndicePG);

  // Resume after the last committed code of an interrupted run of the same range.
  long long depoisDe = o.de - 1;
  Estado anterior;
  // Resumes only for exactly the same range. For example, a state of range 1 5000 with last 1200
  // resumes after 1200 for --de 1 --ate 5000, but is ignored for --ate 6000.
  if (!o.doInicio && LeEstado(o.estado, anterior) && anterior.de == o.de && anterior.ate == o.ate &&
      anterior.ultimo > depoisDe) {
    depoisDe = anterior.ultimo;
    std::cerr << "reindex: resuming after work " << depoisDe << " (state file " << o.estado << ")\n";
  }

  std::signal(SIGINT, AoInterromper);
  std::signal(SIGTERM, AoInterromper);

  // Declared outside the try so the catch can tell whether any work was processed.
  long long feitos = 0, linhasAntes = 0;
  std::vector<long long> falhas;
  int codigoSaida = 0;
  try {
    // total counts only the works still to do after a resume, matching feitos, which starts at
    // zero.
    const long long total = data::CountQuery("select count(*) from Obras" + Faixa(depoisDe, o.ate));
    linhasAntes = data::CountQuery("select count(*) from Dic_Obra");
    std::cerr << "reindex: " << total << " works to index in " << o.alvo << "\n";
    Progresso progresso(std::cerr, total, "works");
    search::TDicionario dicionario(true);
    long long ultimo = depoisDe;
    // The flag is checked only between batches, so a batch under way finishes and is committed
    // first.
    while (!g_interrompido) {
      data::TQueryAux codigos;
      // Each batch starts after the last code done, so gaps in the codes cost nothing and no
      // offset is needed.
      codigos.OpenQuery("select Codigo from Obras" + Faixa(ultimo, o.ate) + " order by Codigo limit " +
                        std::to_string(o.lote));
      if (codigos.IsEmpty()) break;
      data::Transacao transacao;
      // The dictionary writes through this batch's transaction until it is detached just before
      // the commit.
      dicionario.UsaTransacao(&transacao);
      for (; !codigos.Eof(); codigos.Next()) {
        const long long obra = codigos.AsLargeInt("Codigo");
        // One failing work must not undo the batch.
        transacao.conexao().ExecuteScript("SAVEPOINT kalmoro_obra");
        try {
          dicionario.ReindexaObra(static_cast<int>(obra));
          transacao.conexao().ExecuteScript("RELEASE SAVEPOINT kalmoro_obra");
        } catch (const std::exception& e) {
          transacao.conexao().ExecuteScript("ROLLBACK TO SAVEPOINT kalmoro_obra; RELEASE SAVEPOINT kalmoro_obra");
          falhas.push_back(obra);
          std::cerr << "\nreindex: work " << obra << ": " << e.what() << "\n";
        }
        // ultimo also moves past a failed work, so a resumed run does not retry it; it is only
        // listed.
        ultimo = obra;
        ++feitos;
      }
      dicionario.UsaTransacao(nullptr);
      transacao.Commit();
      // The state is written only after the commit, so it never names an unsaved code; a crash
      // between the two redoes one batch at most.
      GravaEstado(o.estado, Estado{o.de, o.ate, ultimo});
      progresso.Atualiza(feitos);
    }
    const double segundos = progresso.Termina();
    // An interrupted run skips the vacuum, leaving it to the run that completes.
    if (!g_interrompido && data::MotorAtual() == data::Motor::PostgreSQL) {
      // So that searches read the new rows from the index alone and plan
      // with the dictionary's real size, without waiting for autovacuum.
      std::cerr << "reindex: vacuum analyze Dic_Obra, dicionario\n";
      data::ExecQuery("vacuum (analyze) Dic_Obra, dicionario");
    }
    const long long linhasDepois = data::CountQuery("select count(*) from Dic_Obra");
    std::ostringstream resumo;
    // For example, 1200 works in 60 s gives 20 works/s; the rate is 0 when no time has elapsed.
    resumo << "reindex: " << feitos << " works in " << Duracao(segundos) << " ("
           << static_cast<long long>(segundos > 0 ? feitos / segundos : 0) << " works/s), " << falhas.size()
           << " failed, " << (linhasDepois - linhasAntes) << " dictionary rows added\n";
    if (!falhas.empty()) {
      resumo << "reindex: failed works (see temp/LogError.txt):";
      // At most 50 codes are printed, followed by an ellipsis.
      for (size_t i = 0; i < falhas.size() && i < 50; ++i) resumo << " " << falhas[i];
      if (falhas.size() > 50) resumo << " ...";
      resumo << "\n";
      codigoSaida = 3;
    }
    std::cerr << resumo.str();
    if (g_interrompido) {
      std::cerr << "reindex: interrupted after work " << ultimo << "; run the same command again to resume\n";
      // 130 overrides 3 when a run with failures was also interrupted, and the state file is kept
      // for the next run.
      codigoSaida = 130;
    } else {
      std::error_code ec;
      // A complete run deletes the state, so the next run starts from --de; ec absorbs a file that
      // was never written.
      std::filesystem::remove(o.estado, ec);
    }
  } catch (const std::exception& e) {
    std::cerr << "\nkalmoro-admin: " << e.what() << "\n";
    // The state file holds the last committed batch, so rerunning resumes from there.
    if (feitos > 0) std::cerr << "reindex: run the same command again to resume\n";
    codigoSaida = 1;
  }
  // Reached both after a normal run and after a caught error.
  data::EncerraBanco();
  return codigoSaida;
}

}  // namespace kalmoro::admin
