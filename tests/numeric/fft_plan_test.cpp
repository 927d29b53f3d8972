// The planned transform against ComplexFft, which is its oracle: the same
// doubles bit for bit and the same failure codes.
#include "numeric/fft_plan.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "numeric/fft.h"
#include "tests/case_names.h"
#include "tests/numeric/random_signal.h"

namespace vorenta {
namespace {

using test::RandomSignal;
using test::Signal;

// Transforms a random signal of length n once with ComplexFft and twice with
// one plan (the plan is not changed by use); all three results must agree.
void ExpectPlannedEqualsComplexFft(int n) {
  SCOPED_TRACE(::testing::Message() << "n = " << n);
  const Signal original = RandomSignal(n, static_cast<unsigned>(n));
  Signal expected = original;
  int expectedFailure = 0;
  ComplexFft(expected.re.data(), expected.im.data(), n, expectedFailure);
  int planFailure = 0;
  const FftPlan plan(n, planFailure);
  ASSERT_EQ(planFailure, expectedFailure);
  ASSERT_EQ(plan.Length(), n);
  for (int use = 0; use < 2; ++use) {
    Signal planned = original;
    int failure = 0;
    PlannedFft(plan, planned.re.data(), planned.im.data(), failure);
    ASSERT_EQ(failure, expectedFailure);
    ASSERT_EQ(planned.re, expected.re);
    ASSERT_EQ(planned.im, expected.im);
  }
}

TEST(PlannedFft, EqualsComplexFftOnEveryLengthUpToThreeThousand) {
  for (int n = 2; n <= 3000; ++n) ExpectPlannedEqualsComplexFft(n);
}

class PlannedFftLongLengths : public ::testing::TestWithParam<int> {};

TEST_P(PlannedFftLongLengths, EqualsComplexFft) { ExpectPlannedEqualsComplexFft(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Lengths, PlannedFftLongLengths,
                         ::testing::Values(1 << 20, 9240, 10000, 30030, 90090, 255255, 510510, 1385670),
                         test::PrintedCaseName{"Length"});

class PlannedFftRefusals : public ::testing::TestWithParam<int> {};

TEST_P(PlannedFftRefusals, ReportComplexFftsCodeAndLeaveTheArraysAlone) {
  const int n = GetParam();
  const int size = n > 4 ? n : 4;
  int expectedFailure = 0;
  std::vector<double> re(size, 1.5), im(size, -2.5);
  ComplexFft(re.data(), im.data(), n, expectedFailure);
  ASSERT_NE(expectedFailure, 0);
  int planFailure = 0;
  const FftPlan plan(n, planFailure);
  EXPECT_EQ(planFailure, expectedFailure);
  int failure = 0;
  PlannedFft(plan, re.data(), im.data(), failure);
  EXPECT_EQ(failure, expectedFailure);
  EXPECT_EQ(re, std::vector<double>(size, 1.5));
  EXPECT_EQ(im, std::vector<double>(size, -2.5));
}

INSTANTIATE_TEST_SUITE_P(Lengths, PlannedFftRefusals, ::testing::Values(-1, 0, 1, 23, 46, 1 << 21),
                         test::PrintedCaseName{"Length"});

TEST(PlannedFft, OptionalPlanOverloadTakesEitherPath) {
  const int n = 360;
  int planFailure = 0;
  const FftPlan plan(n, planFailure);
  const Signal original = RandomSignal(n, 11u);
  Signal expected = original, withPlan = original, withoutPlan = original;
  int failure = 0;
  ComplexFft(expected.re.data(), expected.im.data(), n, failure);
  ComplexFft(&plan, withPlan.re.data(), withPlan.im.data(), n, failure);
  ComplexFft(nullptr, withoutPlan.re.data(), withoutPlan.im.data(), n, failure);
  EXPECT_EQ(withPlan.re, expected.re);
  EXPECT_EQ(withPlan.im, expected.im);
  EXPECT_EQ(withoutPlan.re, expected.re);
  EXPECT_EQ(withoutPlan.im, expected.im);
  // A plan of another length is passed over.
  const FftPlan otherPlan(n / 2, planFailure);
  Signal otherLength = original;
  ComplexFft(&otherPlan, otherLength.re.data(), otherLength.im.data(), n, failure);
  EXPECT_EQ(otherLength.re, expected.re);
  EXPECT_EQ(otherLength.im, expected.im);
}

// Several threads transforming at once with one shared plan: each gets
// ComplexFft's result (the thread sanitizer build checks the plan is only read).
TEST(PlannedFft, OnePlanServesSeveralThreadsAtOnce) {
  const int n = 2000;
  int planFailure = 0;
  const FftPlan plan(n, planFailure);
  ASSERT_EQ(planFailure, 0);
  const Signal original = RandomSignal(n, 7u);
  Signal expected = original;
  int expectedFailure = 0;
  ComplexFft(expected.re.data(), expected.im.data(), n, expectedFailure);
  std::vector<Signal> results(4, original);
  std::vector<int> failures(results.size(), -1);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < results.size(); ++t) {
    threads.emplace_back([&plan, &results, &failures, t] {
      failures[t] = 0;
      PlannedFft(plan, results[t].re.data(), results[t].im.data(), failures[t]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < results.size(); ++t) {
    EXPECT_EQ(failures[t], 0);
    EXPECT_EQ(results[t].re, expected.re) << "thread " << t;
    EXPECT_EQ(results[t].im, expected.im) << "thread " << t;
  }
}

}  // namespace
}  // namespace vorenta
