// The result of a "Simplex" run is the best fit of all its passes, and its
// random restarts come from the caller's generator: with a fixed seed a run
// repeats, and a run of more passes never ends worse than a run of fewer.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "spectrum/fit_table.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_fit.h"
#include "spectrum_test_signals.h"

namespace vorenta {
namespace {

// Lets a fit make `passes` passes, then stops it.
class StopAfterPasses : public RunCallback {
 public:
  explicit StopAfterPasses(int passes) : passes_(passes) {}
  RunAnswer OnFitProgress(const FitProgress& progress) override {
    if (!progress.PassEnded) return RunAnswer::kContinue;
    return progress.Pass < passes_ ? RunAnswer::kContinue : RunAnswer::kStop;
  }

 private:
  int passes_;
};

struct Fit {
  double relativeError;
  std::vector<double> frequencies;  // FitTable, the best angular frequencies
};

// A run of `passes` passes of the two-component fit of the two-tone example,
// from the start of a program seeded with 1.
Fit SimplexRun(int passes) {
  ResetResultModel();
  SetRandomSeed(1);
  FillFitTable();
  StopAfterPasses callback(passes);
  SpectrumRunRequest request = test::WholeSelection(2);
  request.Callback = &callback;
  const SpectrumRunReport report = RunSimplexFit(request);
  EXPECT_EQ(report.PassCount, passes);
  return {report.RelativeError.value_or(-1), std::vector<double>(FitTable.begin(), FitTable.begin() + 2)};
}

class SimplexPassesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::LoadSignal(test::ReadTestDataComplexColumns("two_tone_complex.txt")); }
};

TEST_F(SimplexPassesTest, TheSameSeedRepeatsTheRun) {
  const Fit first = SimplexRun(8);
  const Fit second = SimplexRun(8);
  EXPECT_EQ(second.relativeError, first.relativeError);
  EXPECT_EQ(second.frequencies, first.frequencies);
}

TEST_F(SimplexPassesTest, TheErrorNeverGrowsWithThePassCount) {
  std::vector<double> errors;
  for (int passes = 1; passes <= 8; ++passes) errors.push_back(SimplexRun(passes).relativeError);
  for (std::size_t i = 1; i < errors.size(); ++i) EXPECT_LE(errors[i], errors[i - 1]) << "passes " << i + 1;
  // The passes reach the fit of both tones, not only the stronger one.
  EXPECT_LT(errors.back(), 0.01);
}

}  // namespace
}  // namespace vorenta
