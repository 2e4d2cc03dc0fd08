/*
 * Exercises WorkerPool through Submete and Encerra. Four jobs parked on one shared future show
 * that four threads run at once. Jobs still queued when Encerra starts are finished before it
 * returns true, and Submete refuses work afterwards. A one-thread pool shows that a throwing job
 * leaves its thread alive, and that Encerra returns false once its bound passes with a job still
 * running but can be called again.
 */
#include "host/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace kalmoro::host {
namespace {

TEST(WorkerPool, RunsJobsInParallelAndDrainsTheQueueOnShutdown) {
  WorkerPool pool(4);
  std::atomic<int> feitos{0};
  std::promise<void> libera;
  std::shared_future<void> sinal = libera.get_future().share();
  // Four jobs block together: they can only all be running at once on four threads.
  std::atomic<int> rodando{0};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(pool.Submete([&, sinal] {
      ++rodando;
      sinal.wait();
      ++feitos;
    }));
  }
  // These twenty queue behind the four parked jobs, so feitos reaches 24 only if every queued job
  // runs before Encerra returns true.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(pool.Submete([&] { ++feitos; }));
  for (int i = 0; i < 500 && rodando.load() < 4; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(rodando.load(), 4);
  libera.set_value();
  EXPECT_TRUE(pool.Encerra(std::chrono::seconds(10)));
  EXPECT_EQ(feitos.load(), 24);
  EXPECT_FALSE(pool.Submete([] {})) << "no job is taken after shutdown began";
}

TEST(WorkerPool, ShutdownGivesUpAtTheBoundAndAnEscapingErrorKeepsTheThread) {
  auto pool = std::make_unique<WorkerPool>(1);
  std::promise<void> libera;
  auto sinal = libera.get_future().share();
  ASSERT_TRUE(pool->Submete([] { throw std::runtime_error("x"); }));
  std::atomic<bool> depois{false};
  ASSERT_TRUE(pool->Submete([&, sinal] {
    depois = true;
    sinal.wait();
  }));
  for (int i = 0; i < 500 && !depois.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(depois.load()) << "the thread survived the error of the first job";
  // The second job is still parked, so the 50 ms bound passes and Encerra reports false while the
  // pool stays usable for the next call.
  EXPECT_FALSE(pool->Encerra(std::chrono::milliseconds(50)));
  libera.set_value();
  EXPECT_TRUE(pool->Encerra(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace kalmoro::host
