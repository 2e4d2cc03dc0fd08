/*
 * Tests memory reporting. Milhares groups digits with dots, InterpretaMemoria reads meminfo-style
 * text into a total and a load percentage, and LinhaPool formats the pool size together with those
 * values.
 */
#include "host/memoria.h"

#include <gtest/gtest.h>

namespace kalmoro::host {
namespace {

TEST(Memoria, ThousandsUseTheBrazilianSeparator) {
  const std::vector<std::pair<std::uint64_t, std::string>> casos = {{0, "0"},
                                                                    {999, "999"},
                                                                    {1000, "1.000"},
                                                                    {16318412, "16.318.412"},
                                                                    {123456789012ULL, "123.456.789.012"}};
  for (const auto& [n, texto] : casos) EXPECT_EQ(Milhares(n), texto);
}

TEST(Memoria, LoadIsTheShareInUse) {
  const Memoria m = InterpretaMemoria(
      "MemTotal:       16000000 kB\nMemFree:         1000000 kB\nMemAvailable:   10080000 kB\n");
  EXPECT_EQ(m.totalKb, 16000000u);
  // Load is the share in use, based on MemAvailable: (16000000 - 10080000) / 16000000 gives 37.
  EXPECT_EQ(m.cargaPercentual, 37);
  EXPECT_EQ(LinhaPool(4, m), "Tamanho Pool: 4\r\nMemória fisica: 16.000.000 KB\r\nMemória disponível: 37 %");
  // Without MemAvailable (old kernels) MemFree stands in; garbage gives zeros.
  EXPECT_EQ(InterpretaMemoria("MemTotal: 100 kB\nMemFree: 25 kB\n").cargaPercentual, 75);
  EXPECT_EQ(InterpretaMemoria("lixo").totalKb, 0u);
}

}  // namespace
}  // namespace kalmoro::host
