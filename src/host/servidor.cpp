/*
 * Runs the server from start to shutdown. It blocks the stop signals, parses the command line,
 * reads the registry and the configuration, migrates the registry file and registers the services;
 * INSTALL and UNINSTALL only write or remove the systemd unit. Otherwise it builds the network,
 * the data module and the first connection, then runs the timer loop until SIGTERM or SIGINT and
 * shuts the network down. Estado lives on the heap and is read by the status page on the I/O
 * threads through a raw pointer, so the Rede is shut down and destroyed before Estado.
 */
#include "host/servidor.h"

#include <signal.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "data/clock.h"
#include "data/database.h"
#include "data/installation.h"
#include "data/log_erro.h"
#include "data/paths.h"
#include "data/processos.h"
#include "data/query.h"
#include "host/bib_ini.h"
#include "host/configuracao.h"
#include "host/erro_configuracao.h"
#include "host/identidade.h"
#include "host/instancias.h"
#include "host/mensagens.h"
#include "host/modulo_dados.h"
#include "host/pagina_status.h"
#include "host/rede.h"
#include "host/tarefas.h"
#include "host/timers.h"
#include "host/unidade_systemd.h"
#include "kalmoro/version.h"
#include "patron/web_consulta_busca.h"
#include "search/busca_service.h"
#include "search/portal.h"
#include "services/dispatch.h"
#include "services/dataset_service/operacoes.h"

namespace kalmoro::host {
namespace {

namespace asio = boost::asio;

// Step labels for the init log: DPR(9) gives "MSG(9) - DPR".
std::string DPR(int passo) {
  return "MSG(" + std::to_string(passo) + ") - DPR";
}
std::string FORM(int passo) {
  return "MSG(" + std::to_string(passo) + ") - FORM";
}

// What the server keeps while it runs; the status page reads it from the
// I/O threads, so everything it reads is fixed before the listeners open or
// is atomic.
struct Estado {
  ConfigBase base;
  ConfigLocal local;
  std::string dirPrograma;
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();
  // Atomic because the main thread clears it at shutdown while the status page may be reading it.
  std::atomic<bool> logDiario{false};
  bool integracaoConfigurada = false;
  // Null until the network is built and again after shutdown; the status page then leaves the
  // network fields unset.
  Rede* rede = nullptr;
};

std::string MontaPaginaStatus(const Estado& e) {
  DadosStatus d;
  d.instituicao = e.local.nomeInstituicao;
  d.chave = e.base.chave;
  d.build = KALMORO_VERSION_TEXT;
  // Uptime counts from the moment Estado was built.
  d.segundosNoAr =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - e.inicio).count();
  d.tamanhoPool = data::TamanhoPool();
  d.memoria = LeMemoria();
  d.logDiario = e.logDiario.load();
  d.tarefasNoturnas = ChaveLigada(e.dirPrograma, "Auto");
  d.integracao = e.integracaoConfigurada;
  d.execucoes = UltimasExecucoes();
  if (e.rede) {
    d.recusados = e.rede->contexto().recusados.load();
    d.chamadas = e.rede->contexto().chamadas.load();
    d.portaTcp = e.rede->portaTcp();
    d.portaHttp = e.rede->portaHttp();
  }
  return PaginaStatus(d);
}

// INSTALL / UNINSTALL: the systemd unit.
int ExecutaInstalacao(Instalacao instalacao, const ConfigBase& base) {
  const IdentidadeServico id = Identidade(base.chave);
  try {
    if (instalacao == Instalacao::Instala) {
      // The unit file path is printed with the systemctl commands that enable it.
      const std::string arquivo = InstalaUnidade(id, ExecutavelAtual(), data::DirPrograma());
      std::printf("Serviço %s instalado em %s\n(systemctl daemon-reload && systemctl enable --now %s)\n",
                  id.nome.c_str(), arquivo.c_str(), NomeUnidade(id.nome).c_str());
    } else {
      const std::string arquivo = RemoveUnidade(id);
      std::printf("Serviço %s removido (%s)\n", id.nome.c_str(), arquivo.c_str());
    }
  } catch (const std::exception& e) {
    Avisa("O Servidor de Aplicação não pode ser adicionado como serviço para esta versão de Windows!\r" +
          std::string(e.what()));
    LogInit(DPR(9), "", e.what());
    return 1;
  }
  LogInit(DPR(9));
  return 0;
}

// The main window's creation: the first connection and the timers.
// Returns false when the server cannot start.
bool CriaJanelaPrincipal(const ModuloDados& modulo, Estado& estado) {
  LogInit(FORM(1));
  if (!ModoServico()) {
    std::printf("Servidor de Aplicação (%s) - Build: %s%s%s\n", estado.base.chave.c_str(),
                KALMORO_VERSION_TEXT, estado.local.nomeInstituicao.empty() ? "" : " - ",
                estado.local.nomeInstituicao.c_str());
    std::fflush(stdout);
  }
  LogInit(FORM(2));
  LogInit(FORM(3));
  try {
    // An incomplete module goes through the same failure path as a failed first connection.
    if (!modulo.completo) throw std::runtime_error("a configuração do servidor está incompleta (veja acima)");
    data::AbreConexaoInicial();
    LogInit(FORM(4));
  } catch (const std::exception& e) {
    LogInit(FORM(4), "", e.what());
    Mostra("Não foi possível iniciar o servidor.");
    if (!ModoServico()) Mostra(e.what());
    return false;
  }
  LogInit(FORM(5));
  LogInit(FORM(6));
  LogInit(FORM(7));
  // The "Log" switch is read once: it turns on the daily log and, in the loop, the pool timer.
  const bool log = ChaveLigada(estado.dirPrograma, "Log");
  LogInit(FORM(8));
  if (log) {
    LogDiario("Iniciou o servidor");
    estado.logDiario = true;
  }
  LogInit(FORM(9));
  LogInit(FORM(10));
  return true;
}

// The message loop: the two timers and the stop signals.
void LacoPrincipal(asio::io_context& io, Estado& estado, TimerValida& valida) {
  asio::steady_timer timerPool(io), timerValida(io);
  // Each tick re-arms its timer; a cancelled wait sets ec and ends the chain. std::function lets
  // the lambda call itself.
  std::function<void()> agendaPool = [&] {
    timerPool.expires_after(kIntervaloPool);
    timerPool.async_wait([&](boost::system::error_code ec) {
      if (ec) return;
      TickPool();
      agendaPool();
    });
  };
  std::function<void()> agendaValida = [&] {
    timerValida.expires_after(valida.Intervalo());
    timerValida.async_wait([&](boost::system::error_code ec) {
      if (ec) return;
      valida.Tick();
      agendaValida();
    });
  };
  // The pool timer runs only with the daily log on.
  if (estado.logDiario) agendaPool();
  agendaValida();

  asio::signal_set sinais(io, SIGTERM, SIGINT);
  // Cancelling both timers leaves io with no pending work, so io.run() returns and shutdown
  // begins.
  sinais.async_wait([&](boost::system::error_code ec, int) {
    if (ec) return;
    timerPool.cancel();
    timerValida.cancel();
  });
  // Signals were blocked during start-up so that none is lost; they reach
  // the set from here on.
  sigset_t conjunto;
  sigemptyset(&conjunto);
  sigaddset(&conjunto, SIGTERM);
  sigaddset(&conjunto, SIGINT);
  // Only this thread unblocks them; the other threads keep the inherited mask, so the signals are
  // delivered here.
  pthread_sigmask(SIG_UNBLOCK, &conjunto, nullptr);
  io.run();
}

}  // namespace

int ExecutaServidor(const std::vector<std::string>& args, const OpcoesExecucao& opcoesIn) {
  OpcoesExecucao opcoes = opcoesIn;
  // The environment overrides the wait for the "dentro" start; a non-number reads as 0 ms.
  if (const char* ms = std::getenv("KALMORO_ESPERA_DENTRO_MS"); ms && *ms) {
    opcoes.esperaDentro = std::chrono::milliseconds(std::atoll(ms));
  }
  // Stop signals wait until the main loop can take them; every thread
  // started from here on inherits the mask.
  {
    sigset_t conjunto;
    sigemptyset(&conjunto);
    sigaddset(&conjunto, SIGTERM);
    sigaddset(&conjunto, SIGINT);
    // Blocked before any thread exists so every thread inherits the mask; SIGPIPE is ignored so
    // writing to a closed socket returns an error instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &conjunto, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
  }

  const LinhaComando linha = InterpretaLinhaComando(args);
  const bool instalando = linha.instalacao != Instalacao::Nenhuma;
  auto estado = std::make_unique<Estado>();
  estado->dirPrograma = data::DirPrograma();

  // 2.
  if (!instalando) {
    std::error_code ec;
    // Each normal start begins a fresh init log; the error_code keeps a missing file from being an
    // error.
    std::filesystem::remove(data::CaminhoLog(kArquivoInit), ec);
  }

  // 3. and 4.
  Registro reg;
  try {
    // The inner catch rethrows unless installing, which falls back to CHAVE from the bib ini; the
    // outer catch reports both cases, including a failing fallback.
    try {
      reg = LeRegistro(estado->dirPrograma);
      estado->base = LeConfigBase(estado->dirPrograma, reg);
    } catch (const ErroConfiguracao&) {
      if (!instalando) throw;
      // INSTALL needs only CHAVE.
      estado->base = ConfigBase{};
      estado->base.chave = LeChaveBibIni(estado->dirPrograma + kArquivoBibIni);
    }
  } catch (const ErroConfiguracao& e) {
    Avisa(e.what());
    return 1;
  }
  // A work-folder error is shown but does not stop the start.
  if (const std::string erro = CriaPastaTrabalho(estado->base); !erro.empty()) Mostra(erro);
  if (!instalando) {
    // The migration may rewrite the registry file; its error is logged and ends the start with 1.
    const std::string erro = MigraRegistro(reg, estado->base, estado->dirPrograma + kArquivoRegistro);
    if (!erro.empty()) {
      LogInit(kTituloRegistro, erro, kStatusErro, kPrefixoErro);
      std::fprintf(stderr, "%s\n", erro.c_str());
      return 1;
    }
    LogInit(kTituloRegistro, "", "Concluído", kPrefixoErro);
    try {
      estado->local = LeConfigLocal(reg, estado->base);
    } catch (const ErroConfiguracao& e) {
      Avisa(e.what());
      return 1;
    }
    // Only a warning; the start goes on.
    if (SenhaExposta(estado->dirPrograma + kArquivoRegistro, reg, estado->base)) {
      Avisa("Aviso: " + std::string(kArquivoRegistro) +
                " contém senhas e pode ser lido por outros usuários; restrinja-o com \"chmod 600 " +
                estado->dirPrograma + kArquivoRegistro + "\".",
            "Aviso: ");
    }
    // Global options are set before the services are registered and before any listener opens.
    data::DefineOpcoesInstalacao(estado->local.opcoes);
    if (!estado->local.fusoHorario.empty()) data::DefineFusoHorario(estado->local.fusoHorario);
    services::OpcoesProtocolo protocolo;
    protocolo.ordemDeclaracao = estado->local.ordemDeclaracao;
    protocolo.tamanhoMaximo = estado->local.tamanhoMaximoMensagem;
    services::DefineOpcoesProtocolo(protocolo);
    services::dataset_service::PermiteExecuteSQLCommand(estado->local.permiteExecuteSQL);
    services::RegistraServicos();
    search::RegistraBusca();
    search::RegistraPortal();
    patron::RegistraWebConsultaBusca();
  }

  // 5.
  const bool servico = instalando || IniciadoPeloSystemd();

  if (!servico && !linha.dentro) {
    // The count includes this process, so more than one means others are running; this is only a
    // message and the start continues.
    const int instancias = data::ContaProcessos(std::filesystem::path(ExecutavelAtual()).filename().string());
    if (instancias > 1) {
      Mostra("O servidor do terminal de consultas já está sendo executado!\rHá " +
             std::to_string(instancias - 1) + " processo(s) em execução");
    }
  } else if (!servico) {
    std::this_thread::sleep_for(opcoes.esperaDentro);
  }

  if (servico) {
    LogInit(DPR(1));
    LogInit(DPR(2));
    LogInit(DPR(3));
    if (instalando) {
      DefineModoServico(true);
      // Installation returns here, before any network is built.
      return ExecutaInstalacao(linha.instalacao, estado->base);
    }
    LogInit(DPR(4));
    DefineModoServico(true);
    LogInit(DPR(5));
  } else {
    DefineModoServico(false);
  }

  OpcoesRede opcoesRede;
  opcoesRede.endereco = estado->local.endereco;
  // An invalid list throws std::invalid_argument, which is not caught in this function.
  opcoesRede.redes = RedesPermitidas::Interpreta(estado->local.redesPermitidas);
  opcoesRede.trabalhadores = static_cast<std::size_t>(estado->local.trabalhadores);
  opcoesRede.tamanhoMaximo = estado->local.tamanhoMaximoMensagem;
  Estado* e = estado.get();
  // The lambda holds a raw pointer; Estado was declared before the Rede, so it is destroyed after
  // it.
  opcoesRede.paginaStatus = [e] { return MontaPaginaStatus(*e); };
  auto rede = std::make_unique<Rede>(std::move(opcoesRede));
  estado->rede = rede.get();

  const ModuloDados modulo = CriaModuloDados(reg, estado->base, estado->local, *rede);
  estado->integracaoConfigurada = modulo.integracaoConfigurada;
  if (servico) LogInit(DPR(6));

  const bool ok = CriaJanelaPrincipal(modulo, *estado);
  if (!ok) {
    // A short shutdown, then _Exit with 1 skips the destructors; stdio is flushed first because
    // _Exit does not flush it.
    rede->Encerra(std::chrono::milliseconds(2000));
    std::fflush(nullptr);
    // Calls may still hold the network's threads; end without unwinding them.
    std::_Exit(1);
  }
  if (servico) {
    LogInit(DPR(7));
    LogInit(DPR(8));
  }

  // The integration check is registered as a callback that counts the LY_HABILITA setting in
  // cfgbib.
  RegistraIntegracaoHabilitada([] { return data::CountQuery("Select LY_HABILITA from cfgbib") == 1; });
  asio::io_context io;
  TimerValida::Ligacoes ligacoes;
  const std::string dir = estado->dirPrograma;
  // Captures the folder by value and rereads the "Auto" switch on each call.
  ligacoes.autoLigado = [dir] { return ChaveLigada(dir, "Auto"); };
  ligacoes.integracaoConfigurada = modulo.integracaoConfigurada;
  TimerValida valida(ligacoes);
  LacoPrincipal(io, *estado, valida);

  // Shutdown: stop accepting, let calls finish, then the closing line.
  const bool terminou = rede->Encerra(opcoes.limiteEncerramento);
  // The status page shows the daily log as off from here on.
  estado->logDiario = false;
  if (data::Inst().LogEncerramento) LogDiario("Finalizou o servidor");
  if (servico) LogInit(DPR(9));
  // With calls still running the network's threads may be busy, so the process ends with 0 without
  // destroying Rede.
  if (!terminou) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
  // Cleared first so Estado never points at a destroyed Rede.
  estado->rede = nullptr;
  rede.reset();
  // The database is closed last, after the network and its threads are gone.
  data::EncerraBanco();
  return 0;
}

}  // namespace kalmoro::host
