/*
 * Tests the scheduled jobs against a clock that moves only when told to. RelogioFalso sets the
 * time zone to UTC and installs its own time source through DefineRelogio. The fixture registers
 * recording callbacks for every nightly job and for the integration job. Roda advances the clock
 * by the timer's current interval before each Tick, as the main loop would. The cases cover when
 * nightly jobs run, the auto switch, the two integration conditions, failure recording and the
 * pool line of the daily log.
 */
#include "host/timers.h"

#include <gtest/gtest.h>

#include <ctime>

#include "host/mensagens.h"
#include "host/tarefas.h"
#include "pasta_temporaria.h"

namespace kalmoro::host {
namespace {

// A clock the test moves by hand, starting at a local date and hour.
class RelogioFalso {
 public:
  // timegm builds the start instant, so with UTC set the hour and minute given are also the local
  // ones; tm_mon counts from 0.
  RelogioFalso(int hora, int minuto) {
    data::DefineFusoHorario("UTC");
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 10;
    tm.tm_hour = hora;
    tm.tm_min = minuto;
    agora_ = std::chrono::system_clock::from_time_t(timegm(&tm));
    data::DefineRelogio([this] { return agora_; });
  }
  // Removes the fake time source when the object goes out of scope.
  ~RelogioFalso() { data::DefineRelogio(nullptr); }
  void Avanca(std::chrono::milliseconds d) { agora_ += d; }
  int Hora() const { return data::HoraLocalAgora().hora; }

 private:
  data::Instante agora_;
};

class TimerValidaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LimpaTarefas();
    for (const auto& nome : TarefasNoturnas()) {
      // Each nightly job appends its name, so ordem_ records which jobs ran and in what order.
      RegistraTarefa(nome, [this, nome] { ordem_ += nome + ";"; });
    }
    RegistraTarefa(kTarefaIntegracao, [this] { ++integracoes_; });
    RegistraIntegracaoHabilitada([this] { return lyHabilita_; });
  }
  void TearDown() override { LimpaTarefas(); }

  // Ticks the timer as the main loop would, `n` times, and returns the hours
  // (local) of the ticks at which the nightly jobs ran.
  std::vector<int> Roda(RelogioFalso& relogio, TimerValida& timer, int n) {
    std::vector<int> horas;
    for (int i = 0; i < n; ++i) {
      relogio.Avanca(timer.Intervalo());
      if (timer.Tick().noturnas) horas.push_back(relogio.Hora());
    }
    return horas;
  }

  std::string ordem_;
  int integracoes_ = 0;
  bool lyHabilita_ = true;
  bool auto_ = true;
};

TEST_F(TimerValidaTest, WorkWindowFromTheStartHour) {
  struct Caso {
    int hora;
    std::vector<int> horasNoturnas;  // of the first 8 ticks (about 28 h)
  };
  // The first tick runs the nightly jobs at any hour; later ticks run them only when they land
  // between 02:00 and 05:59. Starting at 00:00, the ticks fall at 0, 4, 8, 12, 16, 20, 0 and 4,
  // which gives 0, 4 and 4.
  const std::vector<Caso> casos = {
      {3, {3, 3}},    // first tick 03:00:30, then 07:00, ..., 23:00, 03:00 next night
      {12, {12, 4}},  // first tick 12:00:30, then 16, 20, 0, 4 (in the window), 8, ...
      {0, {0, 4, 4}},
      {5, {5, 5}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.hora);
    RelogioFalso relogio(caso.hora, 0);
    // The first field is read to decide whether the nightly jobs may run; the second says whether
    // the URP connection is configured.
    TimerValida timer({[this] { return auto_; }, true});
    // The first interval is 30 seconds; after a tick it becomes four hours, 14 400 000 ms.
    EXPECT_EQ(timer.Intervalo(), std::chrono::milliseconds(30000));
    const auto horas = Roda(relogio, timer, 8);
    EXPECT_EQ(horas, caso.horasNoturnas);
    EXPECT_EQ(timer.Intervalo(), std::chrono::milliseconds(14400000));
    // The integration job runs at every tick.
    EXPECT_EQ(integracoes_, 8);
    integracoes_ = 0;
  }
}

TEST_F(TimerValidaTest, NightlyJobsRunInOrderOnlyWhenAutoIsOn) {
  RelogioFalso relogio(3, 0);
  auto_ = false;
  TimerValida timer({[this] { return auto_; }, true});
  Roda(relogio, timer, 6);  // 03:00 to 23:00
  EXPECT_EQ(ordem_, "");
  EXPECT_EQ(integracoes_, 6);
  auto_ = true;             // read afresh at every tick in the window
  Roda(relogio, timer, 1);  // 03:00 the next night
  EXPECT_EQ(ordem_, "Manutencao;Reservas;Lembretes;");
}

// With the connection flag false, integration never runs. With it true, the switch given to
// RegistraIntegracaoHabilitada must also be true. ExecutaIntegracao runs the job once on demand
// and reports true.
TEST_F(TimerValidaTest, IntegrationNeedsBothTheConnectionAndTheLibrarySwitch) {
  RelogioFalso relogio(12, 0);
  TimerValida semURP({[] { return false; }, false});
  Roda(relogio, semURP, 2);
  EXPECT_EQ(integracoes_, 0);
  lyHabilita_ = false;
  TimerValida comURP({[] { return false; }, true});
  Roda(relogio, comURP, 2);
  EXPECT_EQ(integracoes_, 0);
  lyHabilita_ = true;
  EXPECT_TRUE(comURP.ExecutaIntegracao());
  EXPECT_EQ(integracoes_, 1);
}

TEST_F(TimerValidaTest, AFailingJobIsRecordedAndTheOthersStillRun) {
  teste::PastaTemporaria pasta;
  // Registering the same name again replaces the fixture's callback for Reservas.
  RegistraTarefa(kTarefaReservas, [] { throw std::runtime_error("banco fora do ar"); });
  RelogioFalso relogio(3, 0);
  TimerValida timer({[] { return true; }, false});
  Roda(relogio, timer, 1);
  EXPECT_EQ(ordem_, "Manutencao;Lembretes;");
  // The failure is kept by UltimasExecucoes with its message and also written to
  // temp/LogError.txt, while the jobs before and after it still run.
  const auto execucoes = UltimasExecucoes();
  ASSERT_TRUE(execucoes.count(kTarefaReservas));
  EXPECT_FALSE(execucoes.at(kTarefaReservas).ok);
  EXPECT_EQ(execucoes.at(kTarefaReservas).erro, "banco fora do ar");
  EXPECT_TRUE(execucoes.at(kTarefaManutencao).ok);
  EXPECT_NE(pasta.Le("temp/LogError.txt").find("banco fora do ar"), std::string::npos);
}

TEST(NaJanelaNoturna, Limits) {
  // Each hour is probed at 59:59, its last second: hours 2 to 5 fall inside the window, 1 and 6
  // outside.
  const std::vector<std::pair<int, bool>> casos = {{1, false}, {2, true}, {5, true}, {6, false}, {14, false}};
  for (const auto& [hora, dentro] : casos) {
    data::DataHora h;
    h.hora = hora;
    h.minuto = 59;
    h.segundo = 59;
    EXPECT_EQ(NaJanelaNoturna(h), dentro) << hora;
  }
}

// Each daily log entry is a Data/Hora line, its text and a blank line. The pool entry holds the
// pool size in KB and the available memory as a percentage, and the file name comes from the fake
// clock's date.
TEST(TimerPool, WritesThePoolLineToTheDailyLog) {
  teste::PastaTemporaria pasta;
  RelogioFalso relogio(9, 30);
  TickPool();
  LogDiario("Finalizou o servidor");
  const std::string log = pasta.Le("temp/LOG1_260310.log");
  EXPECT_EQ(log.rfind("Data: 10/03/2026; Hora: 09:30:00\r\nTamanho Pool: ", 0), 0u) << log;
  EXPECT_NE(log.find(" KB\r\nMemória disponível: "), std::string::npos);
  EXPECT_NE(log.find(" %\r\n\r\nData: 10/03/2026; Hora: 09:30:00\r\nFinalizou o servidor\r\n\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kalmoro::host
