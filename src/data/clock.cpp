/*
 * Holds the injected clock and the zone name as globals behind one mutex. Agora copies the clock
 * under the lock and calls it after releasing the lock, so the clock may itself call DefineRelogio
 * without deadlock. DefineFusoHorario sets TZ and calls tzset so that localtime_r in HoraLocal
 * converts in that zone.
 */
#include "data/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace kalmoro::data {
namespace {

std::mutex g_mutex;
std::function<Instante()> g_relogio;
std::string g_fuso;

}  // namespace

Instante Agora() {
  std::function<Instante()> relogio;
  {
    std::lock_guard lock(g_mutex);
    relogio = g_relogio;
  }
  return relogio ? relogio() : std::chrono::system_clock::now();
}

void DefineRelogio(std::function<Instante()> relogio) {
  std::lock_guard lock(g_mutex);
  g_relogio = std::move(relogio);
}

void DefineFusoHorario(const std::string& nome) {
  std::lock_guard lock(g_mutex);
  g_fuso = nome;
  if (!nome.empty()) setenv("TZ", nome.c_str(), 1);
  // tzset runs even for an empty name, rereading TZ as it already stands.
  tzset();
}

std::string FusoHorario() {
  std::lock_guard lock(g_mutex);
  return g_fuso;
}

DataHora HoraLocal(Instante t) {
  const auto segundos = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&segundos, &tm);
  DataHora d;
  d.ano = tm.tm_year + 1900;
  d.mes = tm.tm_mon + 1;
  d.dia = tm.tm_mday;
  d.hora = tm.tm_hour;
  d.minuto = tm.tm_min;
  d.segundo = tm.tm_sec;
  d.diaSemana = tm.tm_wday;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  // A negative remainder, for instants before 1970, is moved into 0..999: -250 becomes 750.
  d.milissegundo = static_cast<int>(ms < 0 ? ms + 1000 : ms);
  return d;
}

std::string FormataData(const DataHora& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.dia, d.mes, d.ano);
  return buf;
}

std::string FormataHora(const DataHora& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hora, d.minuto, d.segundo);
  return buf;
}

}  // namespace kalmoro::data
