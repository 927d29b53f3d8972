/*
 * Tests WorkerPool, which calls a work function on several threads for the indices first .. end -
 * 1. Each index must run exactly once, and WaitUntilDone(prefix) must return only once every index
 * below prefix is done. An exception from the work must reach the waiting owner, and destroying
 * the pool must stop it without repeating any index.
 */
#include "timefreq/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorenta {
namespace {

struct PoolCase {
  int threads;
  int first;
  int end;
};

class WorkerPoolRange : public ::testing::TestWithParam<PoolCase> {};

TEST_P(WorkerPoolRange, EveryIndexIsDoneOnceAndAWaitedPrefixIsComplete) {
  const auto [threads, first, end] = GetParam();
  // The vector is sized end + 1, so that indices below first and the index end itself can be
  // checked to stay at zero.
  std::vector<std::atomic<int>> calls(end + 1);
  {
    WorkerPool pool(threads, first, end, [&](int index) { calls[index].fetch_add(1); });
    // The prefixes rise. In the case 17 .. 18 all three of them are 18.
    for (const int prefix : {first + 1, (first + end) / 2, end}) {
      pool.WaitUntilDone(prefix);
      for (int i = first; i < prefix; ++i) ASSERT_EQ(calls[i].load(), 1) << "prefix " << prefix << ", index " << i;
    }
  }
  // After the pool's scope closes, every index in range ran once and none outside it ran.
  for (int i = 0; i <= end; ++i) EXPECT_EQ(calls[i].load(), i >= first && i < end ? 1 : 0) << i;
}

std::string PoolCaseName(const ::testing::TestParamInfo<PoolCase>& info) {
  const PoolCase& c = info.param;
  return "threads" + std::to_string(c.threads) + "_" + std::to_string(c.first) + "_to_" + std::to_string(c.end);
}

INSTANTIATE_TEST_SUITE_P(Ranges, WorkerPoolRange,
                         ::testing::Values(PoolCase{1, 0, 1}, PoolCase{2, 0, 7}, PoolCase{3, 5, 1000},
                                           PoolCase{4, 0, 5003}, PoolCase{8, 17, 18}),
                         PoolCaseName);

TEST(WorkerPool, AnExceptionFromTheWorkReachesTheOwnerAndStopsTheClaiming) {
  std::atomic<int> calls = 0;
  // Index 40 throws. A call count below 100000 shows that claiming stopped before the whole range
  // had run.
  WorkerPool pool(2, 0, 100000, [&](int index) {
    calls.fetch_add(1);
    if (index == 40) throw std::runtime_error("window 40");
  });
  EXPECT_THROW(pool.WaitUntilDone(100000), std::runtime_error);
  EXPECT_LT(calls.load(), 100000);
}

TEST(WorkerPool, DestroyingThePoolStopsItWithoutRepeatingAnIndex) {
  std::vector<std::atomic<int>> calls(200000);
  { WorkerPool pool(3, 0, 200000, [&](int index) { calls[index].fetch_add(1); }); }
  for (const auto& count : calls) ASSERT_LE(count.load(), 1);
}

}  // namespace
}  // namespace vorenta
