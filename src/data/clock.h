#pragma once
// The library's clock: "now" and "today" as the library sees them, in the
// time zone of the installation (a setting; the machine's zone by default).
// Every part of the server that needs the time asks here, so that tests can
// fix the clock. Thread-safe.
#include <chrono>
#include <functional>
#include <string>

namespace kalmoro::data {

using Instante = std::chrono::system_clock::time_point;

// Broken-down local time in the library's zone.
struct DataHora {
  int ano = 0, mes = 0, dia = 0;
  int hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
  int diaSemana = 0;  // 0 = Sunday
};

// The current instant (the injected clock, or the system's).
Instante Agora();

// Replaces the clock; an empty function restores the system clock.
void DefineRelogio(std::function<Instante()> relogio);

// Sets the time zone by its IANA name ("America/Sao_Paulo"); "" keeps the
// machine's. Call at start-up, before other threads run.
void DefineFusoHorario(const std::string& nome);
std::string FusoHorario();

// Local time of an instant in the library's zone.
DataHora HoraLocal(Instante t);
inline DataHora HoraLocalAgora() { return HoraLocal(Agora()); }

// "dd/mm/yyyy" and "hh:nn:ss", the formats of every date text of the server.
std::string FormataData(const DataHora& d);
std::string FormataHora(const DataHora& d);

}  // namespace kalmoro::data
