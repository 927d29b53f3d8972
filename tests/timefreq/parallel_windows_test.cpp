// Runs on several worker threads must give what the one-thread run gives:
// the same matrices bit for bit, the same value range, the same progress
// reports, and the same pause and Continue behaviour.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "tf_test_support.h"
#include "timefreq/analysis_factory.h"
#include "timefreq/ar_fta.h"

namespace vorenta {
namespace {

// The progress reports of a run, and a pause requested at the first report
// at or beyond pauseAt.
struct ProgressLog : RunCallback {
  RunAnswer OnWindowProgress(const WindowProgress& progress) override {
    reports.push_back(progress.Permille);
    if (pauseAt < 0 || progress.Permille < pauseAt) return RunAnswer::kContinue;
    pauseAt = -1;
    return RunAnswer::kStop;
  }
  std::vector<int> reports;
  int pauseAt = -1;
};

// An estimator with the log it reports to.
struct Recorded {
  FTA* operator->() const { return analysis.get(); }
  FTA& operator*() const { return *analysis; }
  std::unique_ptr<ProgressLog> log;
  std::unique_ptr<FTA> analysis;
};

ProgressLog& LogOf(FTA& analysis) { return static_cast<ProgressLog&>(*analysis.Callback); }

struct MethodCase {
  TfMethod method;
  int windowSize;
  int upperField;  // exponents, AR order or eigenvector dimension
  int fftSize;
};

std::string CaseName(const ::testing::TestParamInfo<MethodCase>& info) {
  std::string name(TfMethodName(info.param.method));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  while (name.back() == '_') name.pop_back();
  return name;
}

// A steady and a chirping exponential with a NaN sample in the middle, so
// the windows over it fail and become zero columns. The sample counts of
// the cases divide evenly among none of the thread counts.
AnalyticSignalClass TestSignal(int n) {
  AnalyticSignalClass signal = testing::MakeSignal(n, [](int k) {
    const double chirp = -0.23 * k + 0.0003 * k * k;
    return std::polar(1.0, 2 * std::numbers::pi * 0.11 * k) + std::polar(0.5, 2 * std::numbers::pi * chirp);
  });
  signal.Channel1.Set(n / 2, std::numeric_limits<double>::quiet_NaN());
  return signal;
}

Recorded Create(const MethodCase& c, int threads) {
  AnalysisFields fields;
  fields.windowSize = c.windowSize;
  fields.exponents = c.upperField;
  fields.fftSize = c.fftSize;
  fields.signalSpace = 2;
  Recorded recorded{std::make_unique<ProgressLog>(), CreateAnalysis(ReadAnalysisParameters(c.method, fields))};
  recorded->Callback = recorded.log.get();
  recorded->Threads = threads;
  recorded->Now = [] { return 0.0; };
  return recorded;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every visible cell of both matrices and the value range, bit for bit.
void ExpectSameResult(const FTA& expected, const FTA& actual, int threads) {
  ASSERT_EQ(actual.Rows, expected.Rows);
  ASSERT_EQ(actual.Columns, expected.Columns);
  EXPECT_TRUE(SameBits(actual.ValueMax, expected.ValueMax)) << threads;
  EXPECT_TRUE(SameBits(actual.ValueMin, expected.ValueMin)) << threads;
  for (int c = 0; c < expected.Columns; ++c) {
    EXPECT_EQ(std::memcmp(actual.PowerMatrix.Column(c), expected.PowerMatrix.Column(c),
                          sizeof(double) * static_cast<std::size_t>(expected.Rows)),
              0)
        << "threads " << threads << ", column " << c;
    for (int r = 0; r < expected.Rows; ++r)
      if (!SameBits(actual.FrequencyMatrix(r, c), expected.FrequencyMatrix(r, c))) {
        ADD_FAILURE() << "frequency differs: threads " << threads << ", row " << r << ", column " << c;
        return;
      }
  }
}

class ParallelWindows : public ::testing::TestWithParam<MethodCase> {
 protected:
  static constexpr int kSamples = 157;
  static constexpr int kThreadCounts[] = {2, 3, 5};
};

TEST_P(ParallelWindows, EveryThreadCountGivesTheOneThreadRunWithItsReports) {
  const AnalyticSignalClass signal = TestSignal(kSamples);
  const Recorded serial = Create(GetParam(), 1);
  serial->RunWindows(signal, GetParam().windowSize, 1);
  ASSERT_EQ(serial->Columns, kSamples);
  // The NaN window is a zero column and the others are not.
  EXPECT_EQ(serial->PowerMatrix(serial->Rows / 2, kSamples / 2), 0.0);
  EXPECT_GT(serial->ValueMax, 0.0);
  for (const int threads : kThreadCounts) {
    const Recorded parallel = Create(GetParam(), threads);
    parallel->RunWindows(signal, GetParam().windowSize, 1);
    ExpectSameResult(*serial, *parallel, threads);
    EXPECT_EQ(LogOf(*parallel).reports, LogOf(*serial).reports) << threads;
  }
}

TEST_P(ParallelWindows, PauseAndContinueOnThreadsEqualTheUninterruptedRun) {
  const AnalyticSignalClass signal = TestSignal(kSamples);
  const Recorded whole = Create(GetParam(), 1);
  whole->RunWindows(signal, GetParam().windowSize, 1);
  const Recorded pausedSerially = Create(GetParam(), 1);
  LogOf(*pausedSerially).pauseAt = 400;
  pausedSerially->RunWindows(signal, GetParam().windowSize, 1);
  ASSERT_LT(pausedSerially->Columns, kSamples);

  const Recorded parallel = Create(GetParam(), 3);
  LogOf(*parallel).pauseAt = 400;
  parallel->RunWindows(signal, GetParam().windowSize, 1);
  // Paused: the same columns, the last one not computed, the range of the
  // columns before it.
  ExpectSameResult(*pausedSerially, *parallel, 3);
  ASSERT_TRUE(parallel->Resuming);
  parallel->RunWindows(signal, GetParam().windowSize, 1);
  ExpectSameResult(*whole, *parallel, 3);
}

INSTANTIATE_TEST_SUITE_P(IndependentWindows, ParallelWindows,
                         ::testing::Values(MethodCase{TfMethod::kFourier, 20, 2, 50}, MethodCase{TfMethod::kWignerVille, 21, 2, 64},
                                           MethodCase{TfMethod::kPronyModified, 24, 6, 50}, MethodCase{TfMethod::kArBurg, 20, 4, 60},
                                           MethodCase{TfMethod::kArCovar, 20, 4, 60}, MethodCase{TfMethod::kMusic, 16, 6, 0},
                                           MethodCase{TfMethod::kWvMusic, 16, 6, 0}),
                         CaseName);

TEST(ParallelWindows, ReusedMatricesAreRewrittenWholeEvenByAWindowThatWritesNothing) {
  const AnalyticSignalClass signal = TestSignal(157);
  // Burg with an order beyond the window writes no column: a reused matrix
  // must show zeros there, as a fresh one does, not the previous run.
  const MethodCase burg{TfMethod::kArBurg, 20, 4, 60};
  const Recorded fresh = Create(burg, 2);
  dynamic_cast<BurgFTA&>(*fresh).Order = 30;
  fresh->RunWindows(signal, 20, 1);
  const Recorded previous = Create({TfMethod::kFourier, 20, 2, 60}, 2);
  previous->RunWindows(signal, 20, 1);
  const double* previousCells = previous->PowerMatrix.Column(0);

  const Recorded reusing = Create(burg, 2);
  dynamic_cast<BurgFTA&>(*reusing).Order = 30;
  reusing->ReuseMatricesOf(*previous);
  reusing->RunWindows(signal, 20, 1);
  EXPECT_EQ(reusing->PowerMatrix.Column(0), previousCells);
  EXPECT_EQ(previous->PowerMatrix.AllocatedRows(), 0);
  ExpectSameResult(*fresh, *reusing, 2);
  EXPECT_EQ(reusing->PowerMatrix(10, 10), 0.0);
}

}  // namespace
}  // namespace vorenta
