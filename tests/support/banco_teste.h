#pragma once
// A fresh library database for each test, on each engine: derive a fixture
// from BancoTeste and instantiate it with KALMORO_TESTE_MOTORES(Suite). The
// SQLite half always runs (a file in a temporary folder); the PostgreSQL half
// runs when KALMORO_TEST_PG names a cluster (tools/test.sh starts one) and
// is skipped otherwise; each test gets a schema of its own there, dropped at
// the end, so test programs may run in parallel.
//
// SetUp configures the pool, the dialect and the program directory (logs go
// to <temp folder>/temp/) and creates the library schema; TearDown closes
// the pool and removes everything.
#include <gtest/gtest.h>

#include <string>

#include "data/database.h"

namespace kalmoro::teste {

class BancoTeste : public ::testing::TestWithParam<data::Motor> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program directory of the test (a fresh temporary folder).
  const std::string& dir() const { return dir_; }
  const data::ConfigBanco& config() const { return config_; }
  bool postgres() const { return GetParam() == data::Motor::PostgreSQL; }

  // The text of "LogError.txt" ("" when not written).
  std::string LogErros() const;

 private:
  std::string dir_;
  std::string esquema_;  // PostgreSQL schema of this test
  data::ConfigBanco config_;
};

std::string NomeMotor(const ::testing::TestParamInfo<data::Motor>& info);

}  // namespace kalmoro::teste

#define KALMORO_TESTE_MOTORES(Suite)                                                                         \
  INSTANTIATE_TEST_SUITE_P(                                                                                  \
      Motores, Suite, ::testing::Values(::kalmoro::data::Motor::SQLite, ::kalmoro::data::Motor::PostgreSQL), \
      ::kalmoro::teste::NomeMotor)
