/*
 * Tests the two sinusoid-fit drivers, quasi-Newton and simplex, run through a SpectrumRunRequest
 * on synthesised signals. Each test checks the run report, the angular frequencies left in the
 * shared FitTable, the component rows and the merged line spectrum. SetUp resets the result model,
 * seeds the generator with 12345 and fills FitTable, so every test starts from the same table.
 * FitWatch is the progress callback. It sends reports made inside a pass to duringPass, records
 * each end-of-pass report in `ended` and then asks afterPass, so tests can answer kContinue, kStop
 * or kAbandon at either point. A parameterised table checks how the requested component count is
 * clamped, and when a run counts as computed, for tiny and empty selections.
 */
#include "spectrum/sinusoid_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "core/random.h"
#include "core/signal_store.h"
#include "spectrum/fit_buffers.h"
#include "spectrum/fit_table.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_objective.h"
#include "spectrum/spectrum_result.h"
#include "spectrum/spectrum_run.h"
#include "spectrum_test_signals.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

using test::TwoExponentialsAndConstant;
using test::WholeSelection;

// FitTable holds angular frequencies, so cycles per sample are multiplied by this on the way in
// and divided by it on the way out.
constexpr double kTwoPi = 2 * std::numbers::pi;

// A callback made of two functions: one for the reports inside a pass, one
// for the report after each pass (given the pass count); either may be empty.
struct FitWatch : RunCallback {
  RunAnswer OnFitProgress(const FitProgress& progress) override {
    // An end-of-pass report is recorded before afterPass is consulted, so `ended` counts passes
    // even when afterPass is empty; an empty function answers kContinue.
    if (progress.PassEnded) {
      ended.push_back(progress);
      return afterPass ? afterPass(progress.Pass) : RunAnswer::kContinue;
    }
    return duringPass ? duringPass(progress) : RunAnswer::kContinue;
  }
  std::function<RunAnswer(const FitProgress&)> duringPass;
  std::function<RunAnswer(int passes)> afterPass;
  std::vector<FitProgress> ended;
};

// For example, GoOnWhile(passes < 4) continues after passes 1 to 3 and stops after the fourth.
RunAnswer GoOnWhile(bool goOn) { return goOn ? RunAnswer::kContinue : RunAnswer::kStop; }

class SinusoidFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResultModel();
    // The seed is set before FillFitTable; the watched test repeats this pair to restart from the
    // same table.
    SetRandomSeed(12345);
    FillFitTable();
  }
};

TEST_F(SinusoidFitTest, QuasiNewtonFitsTheExampleFromThePeriodogramPeaks) {
  test::LoadSignal(TwoExponentialsAndConstant(64));
  int hookCalls = 0;
  SpectrumRunRequest request = WholeSelection(2);
  FitWatch watch;
  // The callback asks to continue, yet the quasi-Newton driver still reports a single pass and
  // calls afterPass once.
  watch.afterPass = [&](int) {
    ++hookCalls;
    return RunAnswer::kContinue;  // a single pass whatever the callback says
  };
  request.Callback = &watch;
  const SpectrumRunReport report = RunQuasiNewtonFit(request);
  ASSERT_TRUE(report.Computed);
  EXPECT_EQ(ResultKind, result_kind::kSinusoidFit);
  EXPECT_EQ(report.PassCount, 1);
  EXPECT_EQ(hookCalls, 1);
  ASSERT_TRUE(report.RelativeError.has_value());
  EXPECT_LT(*report.RelativeError, 1e-12);
  // Ascending: -0.23 before 0.1.
  EXPECT_NEAR(FitTable[0] / kTwoPi, -0.23, 1e-7);
  EXPECT_NEAR(FitTable[1] / kTwoPi, 0.1, 1e-7);
  // Rows start with the constant 0.2 + 0.1i, with amplitude sqrt(0.05) ≈ 0.2236, phase atan2(0.1,
  // 0.2) ≈ 0.4636 and frequency 0, then the tones in ascending frequency: 0.7 at -0.23, then 1.5
  // at 0.1.
  const std::vector<ComponentRecord> rows = ComponentRows(TakeSpectrumResult(report));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows[0].Amplitude, 0.2236, 1e-4);
  EXPECT_NEAR(rows[0].Phase, 0.4636, 1e-4);
  EXPECT_EQ(rows[0].Frequency, 0.0);
  EXPECT_NEAR(rows[1].Amplitude, 0.7, 1e-6);
  EXPECT_NEAR(rows[1].Phase, -1.0, 1e-5);
  EXPECT_NEAR(rows[2].Amplitude, 1.5, 1e-6);
  EXPECT_NEAR(rows[2].Phase, 0.3, 1e-5);
  // The merged line spectrum: the constant term between -0.23 and 0.1, in dB.
  ASSERT_EQ(SpectrumLines.Merged.size(), 3u);
  EXPECT_NEAR(SpectrumLines.Merged[1].Frequency, 0.0, 1e-12);
  // Merged levels are in dB relative to the strongest line, so the 1.5 tone at 0.1 is 0 dB and the
  // 0.7 tone is 20 log10(0.7/1.5) ≈ -6.62 dB.
  EXPECT_NEAR(SpectrumLines.Merged[2].Amplitude, 0.0, 1e-9);
  EXPECT_NEAR(SpectrumLines.Merged[0].Amplitude, 20 * std::log10(0.7 / 1.5), 1e-4);
}

TEST_F(SinusoidFitTest, SimplexPassesRunUntilTheHookSaysStopAndKeepTheBest) {
  test::LoadSignal(TwoExponentialsAndConstant(64));
  // The simplex starts beside the answer, 0.0001 cycles off each tone, so four passes are enough
  // to get below an error of 1e-8.
  FitTable[0] = kTwoPi * -0.2299;
  FitTable[1] = kTwoPi * 0.1001;
  std::vector<double> errorsSeen;
  SpectrumRunRequest request = WholeSelection(2);
  FitWatch watch;
  watch.afterPass = [&](int passes) {
    double f = 0;
    // Re-evaluating at FitTable after each pass gives the error of the stored best so far, not the
    // error of the pass just run.
    EvaluateSinusoidModel(2, FitTable.data(), &f);
    errorsSeen.push_back(f);
    return GoOnWhile(passes < 4);
  };
  request.Callback = &watch;
  const SpectrumRunReport report = RunSimplexFit(request);
  EXPECT_EQ(report.PassCount, 4);
  ASSERT_EQ(errorsSeen.size(), 4u);
  // Ascending order read backwards means the recorded errors never rise from one pass to the next.
  EXPECT_TRUE(std::is_sorted(errorsSeen.rbegin(), errorsSeen.rend())) << "the best fit never gets worse";
  EXPECT_LT(*report.RelativeError, 1e-8);
  EXPECT_LE(FitTable[0], FitTable[1]);
  EXPECT_NEAR(FitTable[0] / kTwoPi, -0.23, 1e-5);
  EXPECT_NEAR(FitTable[1] / kTwoPi, 0.1, 1e-5);
}

TEST_F(SinusoidFitTest, SimplexWithoutAHookMakesOnePass) {
  test::LoadSignal(TwoExponentialsAndConstant(64));
  // With no callback, nothing can ask for another pass.
  EXPECT_EQ(RunSimplexFit(WholeSelection(2)).PassCount, 1);
}

TEST_F(SinusoidFitTest, PresentationPlacesTheConstantTermWhereFrequenciesTurnPositive) {
  ComponentCount = 3;
  // The first case crosses zero, so the expected raw lines place the constant term at 0.0 between
  // -0.2 and 0.1. The second case is all positive, and its expected raw lines are only the three
  // fitted ones.
  const std::vector<std::vector<double>> cases{{-0.2, 0.1, 0.3}, {0.1, 0.2, 0.3}};
  const std::vector<std::vector<double>> expected{{-0.2, 0.0, 0.1, 0.3}, {0.1, 0.2, 0.3}};
  for (std::size_t c = 0; c < cases.size(); ++c) {
    // Every fitted term present in the data, so that no line cancels.
    std::vector<test::Exponential> parts;
    for (int l = 0; l < 3; ++l) {
      FitTable[l] = kTwoPi * cases[c][l];
      // Amplitudes 1, 2 and 3 with phases 0, 0.5 and 1.0, at the same frequencies that are written
      // into FitTable.
      parts.push_back({1.0 + l, cases[c][l], 0.5 * l});
    }
    std::vector<std::complex<double>> x = test::ComplexExponentials(200, parts);
    // A constant 0.5 gives the constant term a non-zero amplitude, so it yields a line of its own.
    for (auto& v : x) v += 0.5;
    test::LoadSignal(x);
    PresentSinusoidFit(SelectionStart, SelectionEnd);
    ASSERT_EQ(SpectrumLines.Raw.size(), expected[c].size()) << c;
    for (std::size_t i = 0; i < expected[c].size(); ++i) {
      EXPECT_NEAR(SpectrumLines.Raw[i].Frequency, expected[c][i], 1e-12) << c << " " << i;
    }
    for (const SinModel& line : SpectrumLines.Merged) {
      // Merged levels are relative to the strongest line and are held between -100 and 0 dB.
      EXPECT_LE(line.Amplitude, 0.0);
      EXPECT_GE(line.Amplitude, -100.0);
    }
  }
}

TEST_F(SinusoidFitTest, PresentationFitsTheWholeSelection) {
  test::LoadSignal(test::ComplexExponentials(12000, {{1.0, 0.25, 0.0}}));
  ComponentCount = 1;
  FitTable[0] = kTwoPi * 0.25;
  // FitLength must equal the 12000 samples of the selection and not stop at the sample buffer; at
  // the exact frequency the error is below 1e-20.
  EXPECT_LT(PresentSinusoidFit(SelectionStart, SelectionEnd), 1e-20);
  EXPECT_EQ(FitLength, 12000);
}

TEST_F(SinusoidFitTest, ProgressIsReportedWithinAPassAndAnAbandonedPassKeepsTheStoredBest) {
  test::LoadSignal(TwoExponentialsAndConstant(64));
  const std::vector<double> before(FitTable.begin(), FitTable.begin() + 2);
  std::vector<FitProgress> seen;
  SpectrumRunRequest request = WholeSelection(2);
  FitWatch watch;
  watch.duringPass = [&](const FitProgress& progress) {
    seen.push_back(progress);
    // Abandon each pass on its fifth evaluation.
    return seen.size() % 5 != 0 ? RunAnswer::kContinue : RunAnswer::kAbandon;
  };
  watch.afterPass = [](int passes) { return GoOnWhile(passes < 3); };
  request.Callback = &watch;
  const SpectrumRunReport report = RunSimplexFit(request);
  // Three passes, each abandoned at its fifth report, give 3 × 5 = 15 reports.
  ASSERT_EQ(seen.size(), 15u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].Pass, static_cast<int>(i / 5 + 1));
    // ObjectiveCalls is i + 1 across pass boundaries, so the count runs over the whole fit and is
    // not reset when a pass begins.
    EXPECT_EQ(seen[i].ObjectiveCalls, static_cast<long long>(i + 1));
    if (i > 0) {
      EXPECT_LE(seen[i].BestError, seen[i - 1].BestError);
    }
  }
  EXPECT_GT(seen[0].BestError, 0.0);
  // Abandoned passes are no improvement: the stored best stays.
  EXPECT_EQ(std::vector<double>(FitTable.begin(), FitTable.begin() + 2), before);
  EXPECT_EQ(report.PassCount, 3);
  ASSERT_EQ(watch.ended.size(), 3u);
  for (const FitProgress& ended : watch.ended) EXPECT_TRUE(ended.PassAbandoned);
}

TEST_F(SinusoidFitTest, StopAskedInsideAPassFinishesThatPassThenEndsTheFit) {
  test::LoadSignal(TwoExponentialsAndConstant(64));
  SpectrumRunRequest request = WholeSelection(2);
  FitWatch watch;
  long long callsAtStop = 0;
  watch.duringPass = [&](const FitProgress& progress) {
    if (progress.Pass < 2) return RunAnswer::kContinue;
    // ObjectiveCalls is already positive in pass 2, so only the first report of that pass is
    // recorded.
    if (callsAtStop == 0) callsAtStop = progress.ObjectiveCalls;
    return RunAnswer::kStop;
  };
  request.Callback = &watch;  // after a pass: always go on
  const SpectrumRunReport report = RunSimplexFit(request);
  EXPECT_EQ(report.PassCount, 2);
  ASSERT_EQ(watch.ended.size(), 2u);
  EXPECT_FALSE(watch.ended[1].PassAbandoned);
  // More than ten further evaluations after the first kStop show that the pass was not cut short
  // there.
  EXPECT_GT(watch.ended[1].ObjectiveCalls, callsAtStop + 10);  // the pass went on to its end
}

TEST_F(SinusoidFitTest, WatchingEveryEvaluationLeavesTheFitAsItIs) {
  test::LoadSignal(TwoExponentialsAndConstant(64));
  const SpectrumRunReport plain = RunQuasiNewtonFit(WholeSelection(2));
  const std::vector<double> plainTable(FitTable.begin(), FitTable.begin() + 2);
  // Reseeding and refilling restore the starting table, so both runs begin alike and their results
  // can be compared for exact equality.
  SetRandomSeed(12345);
  FillFitTable();
  SpectrumRunRequest watched = WholeSelection(2);
  long long calls = 0;
  FitWatch watch;
  watch.duringPass = [&](const FitProgress& progress) {
    calls = progress.ObjectiveCalls;
    return RunAnswer::kContinue;
  };
  watched.Callback = &watch;
  const SpectrumRunReport report = RunQuasiNewtonFit(watched);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(*report.RelativeError, *plain.RelativeError);
  EXPECT_EQ(std::vector<double>(FitTable.begin(), FitTable.begin() + 2), plainTable);
}

// requested is the MainParameter sent, used the component count expected back, length the number
// of samples, computed the expected Computed flag.
struct ParameterCase {
  int requested;
  int used;
  int length;
  bool computed;
};

void PrintTo(const ParameterCase& c, std::ostream* out) { *out << "requested " << c.requested << " length " << c.length; }

class SinusoidFitParameters : public SinusoidFitTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(SinusoidFitParameters, GiveADefinedResult) {
  const ParameterCase& c = GetParam();
  // The seed depends on the length, so each case has its own noise and repeats from run to run.
  std::mt19937 generator(static_cast<unsigned>(c.length + 7));
  std::normal_distribution<double> gauss;
  std::vector<std::complex<double>> x(c.length);
  for (auto& v : x) v = {gauss(generator), gauss(generator)};
  test::LoadSignal(x);
  SpectrumRunRequest request = WholeSelection(c.requested);
  // An end placed before the start makes the selection empty for the zero-length case.
  if (c.length == 0) request.SelectionEnd = request.SelectionStart - 1;
  // Both drivers must apply the same clamp and report the same Computed flag.
  for (auto run : {RunQuasiNewtonFit, RunSimplexFit}) {
    const SpectrumRunReport report = run(request);
    EXPECT_EQ(report.MainParameterUsed, c.used);
    EXPECT_EQ(ComponentCount, c.used);
    EXPECT_EQ(report.Computed, c.computed);
    if (report.Computed) {
      EXPECT_TRUE(std::isfinite(*report.RelativeError));
      EXPECT_GE(*report.RelativeError, 0.0);
    }
  }
}

// With the integer limit 2N/3: N = 1 gives 0 (not computed), N = 2 gives 1, N = 3 gives 2, N = 4
// clamps 3 to 2 and N = 9 clamps 100000 to 6. Requests of 0 or -3, and 250 over an empty
// selection, give 0.
INSTANTIATE_TEST_SUITE_P(Table, SinusoidFitParameters,
                         // n is limited to 200 and to 2N/3 (2n + 1 complex unknowns in N samples).
                         ::testing::Values(ParameterCase{250, 0, 0, false}, ParameterCase{0, 0, 50, false},
                                           ParameterCase{-3, 0, 50, false}, ParameterCase{2, 0, 1, false},
                                           ParameterCase{2, 1, 2, true}, ParameterCase{2, 2, 3, true},
                                           ParameterCase{3, 2, 4, true}, ParameterCase{100000, 6, 9, true}),
                         test::PrintedCaseName{});

TEST_F(SinusoidFitTest, AllZeroSelectionFitsWithZeroError) {
  test::LoadSignal(std::vector<std::complex<double>>(40));
  const SpectrumRunReport report = RunQuasiNewtonFit(WholeSelection(2));
  ASSERT_TRUE(report.Computed);
  // Zero data gives an error of exactly 0 rather than 0/0, and no merged lines.
  EXPECT_EQ(*report.RelativeError, 0.0);
  EXPECT_TRUE(SpectrumLines.Merged.empty());
}

}  // namespace
}  // namespace vorenta
