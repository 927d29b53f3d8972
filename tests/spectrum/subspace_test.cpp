/*
 * Tests the MUSIC and EV subspace runs through the shared result model: a signal is loaded, a
 * whole-selection request is built with a vector dimension M and a signal dimension, and the run
 * function fills SpectrumDb and returns a report. The parameterised tests run each check against
 * both RunMusic and RunEv, with SetUp resetting the result model first. Separate tests check the
 * matrix-size bound helpers, that both weightings agree when one noise vector remains, and the
 * kernel's failure codes.
 */
#include "spectrum/subspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum_test_signals.h"

namespace vorenta {
namespace {

using test::ComplexExponentials;
using test::LoadSignal;

struct SubspaceMethod {
  const char* name;
  SpectrumRunFunction run;
};

// Lets gtest print a case by its method name instead of raw bytes.
void PrintTo(const SubspaceMethod& c, std::ostream* out) { *out << c.name; }

class SubspaceRunTest : public ::testing::TestWithParam<SubspaceMethod> {
 protected:
  void SetUp() override { ResetResultModel(); }
  // Builds a whole-selection request whose main parameter is M, puts the signal dimension in
  // SubspaceParameter and calls the method under test.
  SpectrumRunReport Run(int vectorDimension, int signalDimension) {
    SpectrumRunRequest request = test::WholeSelection(vectorDimension);
    request.SubspaceParameter = signalDimension;
    return GetParam().run(request);
  }
};

TEST_P(SubspaceRunTest, TwoExponentialsPeakAtTheirBins) {
  LoadSignal(ComplexExponentials(200, {{1.0, 0.1}, {1.0, 0.2, 0.7}}, 0.01, 21));
  // Set beforehand so that the check below proves the run leaves ComponentCount untouched.
  ComponentCount = 13;
  const SpectrumRunReport report = Run(20, 2);
  ASSERT_TRUE(report.Computed);
  EXPECT_EQ(ResultKind, result_kind::kSubspace);
  EXPECT_EQ(ComponentCount, 13);
  // The spectrum is normalised so that its top is exactly 0 dB, and its floor is expected no lower
  // than -100 dB.
  EXPECT_EQ(report.DbMax, 0.0);
  EXPECT_GE(report.DbMin, -100.0);
  const std::vector<int> peaks = test::PeaksByHeight(SpectrumDb.data(), kSpectrumBins);
  ASSERT_GE(peaks.size(), 2u);
  const int low = std::min(peaks[0], peaks[1]);
  const int high = std::max(peaks[0], peaks[1]);
  // Frequencies 0.1 and 0.2 are expected at bins 1000 and 2000, one bin either way.
  EXPECT_LE(std::abs(low - 1000), 1);
  EXPECT_LE(std::abs(high - 2000), 1);
  EXPECT_EQ(SpectrumDb[peaks[0]], 0.0);
}

TEST_P(SubspaceRunTest, SingleNoiseVectorMatchesTheClosedForm) {
  // Noise-free exp(i w n) with M = 2: the noise vector is (e^{-iw}, -1)/sqrt2,
  // so P_k = 2L / |1 - e^{i(w - 2 pi k / L)}|^2, proportional to
  // 1 / (1 - cos(w - 2 pi k / L)).
  const double frequency = 0.1234;
  LoadSignal(ComplexExponentials(50, {{1.0, frequency}}));
  // With M = 2 and one signal vector, a single noise vector remains, which the closed form above
  // describes.
  ASSERT_TRUE(Run(2, 1).Computed);
  std::vector<long double> pseudo(kSpectrumBins);
  for (int k = 0; k < kSpectrumBins; ++k) {
    const long double offset = 2 * std::numbers::pi_v<long double> * (frequency - static_cast<long double>(k) / kSpectrumBins);
    // The floor of 1e-300 keeps the reference finite at the bin where the offset reaches zero.
    pseudo[k] = 1.0L / std::max(1.0L - std::cos(offset), 1e-300L);
  }
  // Comparing each bin's difference from bin 1234 cancels the constant 2L and the 0 dB
  // normalisation.
  const std::vector<long double> expected = test::ReferenceDecibels(pseudo);
  // The decomposition is accurate to about 1e-7 of the largest singular
  // value; away from the line that is far below 1e-3 dB.
  for (int k = 0; k < kSpectrumBins; ++k) {
    // Bins within 100 of the line are skipped, where the pole magnifies the decomposition's error.
    if (std::abs(test::CircularBinDistance(k, 1234)) < 100) continue;
    ASSERT_NEAR(SpectrumDb[k] - SpectrumDb[1234], static_cast<double>(expected[k] - expected[1234]), 1e-3)
        << "bin " << k;
  }
}

TEST_P(SubspaceRunTest, AllZeroSelectionFailsWithTheMethodMessage) {
  // Forty zero samples leave nothing to decompose; both methods report the same message.
  LoadSignal(std::vector<std::complex<double>>(40, 0.0));
  try {
    Run(4, 1);
    FAIL() << "no error";
  } catch (const VorentaError& error) {
    EXPECT_STREQ(error.what(), "MUSIC problem solving");
  }
}

TEST_P(SubspaceRunTest, SelectionsBelowFourSamplesFailWithTheMethodMessage) {
  const auto x = ComplexExponentials(4, {{1.0, 0.1}}, 0.1, 8);
  // Selections of 1 to 3 samples throw; four samples are the fewest accepted, and M = 2 is used.
  for (int length = 1; length <= 3; ++length) {
    LoadSignal(std::vector<std::complex<double>>(x.begin(), x.begin() + length));
    EXPECT_THROW(Run(2, 1), VorentaError) << "N = " << length;
  }
  LoadSignal(x);
  const SpectrumRunReport report = Run(2, 1);
  EXPECT_TRUE(report.Computed);
  EXPECT_EQ(report.MainParameterUsed, 2);
}

TEST_P(SubspaceRunTest, ReportsTheClampedDimensions) {
  LoadSignal(ComplexExponentials(30, {{1.0, 0.1}}, 0.1, 6));
  // Signal dimension 5 is cut to M - 1 = 3.
  const SpectrumRunReport report = Run(4, 5);
  EXPECT_EQ(report.MainParameterUsed, 4);
  EXPECT_EQ(report.SubspaceParameterUsed, 3);
  // M is raised to its least value, 2, and the signal dimension to 1.
  const SpectrumRunReport raised = Run(1, 0);
  EXPECT_EQ(raised.MainParameterUsed, 2);
  EXPECT_EQ(raised.SubspaceParameterUsed, 1);
}

// With 1000 columns the data matrix stops at 34537 samples (1 GiB); one
// sample more is refused before anything is staged or allocated. The field
// may ask for more columns than the run uses: the message names those used.
TEST_P(SubspaceRunTest, SelectionBeyondTheMatrixLimitIsRefusedNamingTheLongestItTakes) {
  LoadSignal(ComplexExponentials(34538, {{1.0, 0.1}}));
  // Sentinels in SampleBuffer and SpectrumDb show that the refusal comes before anything is copied
  // or written.
  SampleBuffer[0] = ComplexSample{-5.0, 5.0};
  SpectrumDb.fill(-7.0);
  try {
    // 4000 columns are asked for but 1000 are used, so the message names 1000.
    Run(4000, 2);
    FAIL() << "no error";
  } catch (const VorentaError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Выборка слишком длинна для Music и EV при размерности векторов 1000; наибольшая длина выборки: 34537");
  }
  EXPECT_EQ(SampleBuffer[0].re, -5.0);
  EXPECT_EQ(SpectrumDb[0], -7.0);
}

TEST_P(SubspaceRunTest, EmptySelectionComputesNothing) {
  LoadSignal(ComplexExponentials(30, {{1.0, 0.1}}));
  SpectrumRunRequest request;
  // A start after the end is an empty selection: the run returns Computed false instead of
  // throwing.
  request.SelectionStart = 10;
  request.SelectionEnd = 3;
  EXPECT_FALSE(GetParam().run(request).Computed);
}

INSTANTIATE_TEST_SUITE_P(Methods, SubspaceRunTest,
                         ::testing::Values(SubspaceMethod{"Music", RunMusic}, SubspaceMethod{"Ev", RunEv}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The data matrix holds 2(N - M) rows of M complex values and a row pointer
// each: 2(N - M)(16 M + 8) bytes. The longest selection taken is the last N
// within 2^30 bytes.
TEST(SubspaceLimitTest, LongestSelectionIsTheLastWhoseMatrixFitsTheBound) {
  constexpr long long kBound = 1LL << 30;
  // Worked for M = 1000: N = 34537 gives 2 * 33537 * 16008 = 1073720592 bytes, within 2^30 =
  // 1073741824, while N = 34538 adds 32016 and passes it.
  const auto matrixBytes = [](long long n, long long m) { return 2 * (n - m) * (16 * m + 8); };
  for (const auto& [m, longest] : {std::pair{2, 13421774LL}, std::pair{20, 1636821LL}, std::pair{1000, 34537LL}}) {
    EXPECT_EQ(LargestSubspaceSelection(m), longest) << "M = " << m;
    EXPECT_LE(matrixBytes(longest, m), kBound) << "M = " << m;
    EXPECT_GT(matrixBytes(longest + 1, m), kBound) << "M = " << m;
    EXPECT_EQ(SubspaceMatrixBytes(longest, m), matrixBytes(longest, m)) << "M = " << m;
  }
  EXPECT_EQ(kLargestSubspaceMatrixBytes, kBound);
  // Every selection of up to 10000 samples fits at the largest dimension.
  EXPECT_LE(SubspaceMatrixBytes(kSampleBufferLength, kLargestSubspaceDimension), kBound);
  // Ten samples at M = 20 give no rows, so zero bytes, not a negative size.
  EXPECT_EQ(SubspaceMatrixBytes(10, 20), 0);
}

TEST(SubspaceComparisonTest, LastVectorAloneGivesTheSameCurveForBothWeightings) {
  ResetResultModel();
  LoadSignal(ComplexExponentials(120, {{1.0, 0.15}, {0.5, -0.3}}, 0.05, 17));
  SpectrumRunRequest request = test::WholeSelection(8);
  // M = 8 with signal dimension 7 leaves one noise vector; any weight given to it only scales the
  // curve, and the 0 dB normalisation removes that scale.
  request.SubspaceParameter = 7;
  RunMusic(request);
  const auto music = SpectrumDb;
  RunEv(request);
  for (int k = 0; k < kSpectrumBins; ++k) ASSERT_NEAR(SpectrumDb[k], music[k], 1e-9) << "bin " << k;
}

TEST(SubspaceKernelTest, SignalDimensionOutsideTheVectorFails) {
  std::vector<ComplexSample> segment(20, ComplexSample{1.0, 0.0});
  std::vector<double> output(16, -1.0);
  // With M = 4, a signal dimension below zero, equal to M or above it fails.
  for (int q : {-1, 4, 5}) {
    int failure = 0;
    SubspaceSpectrum(SubspaceWeighting::kMusic, segment.data(), 20, 4, q, 16, output.data(), failure);
    EXPECT_EQ(failure, subspace_failure::kSignalDimension);
  }
  int failure = 0;
  // Five samples at M = 4 are refused for the matrix shape, and the output keeps its -1 sentinel.
  SubspaceSpectrum(SubspaceWeighting::kEv, segment.data(), 5, 4, 1, 16, output.data(), failure);
  EXPECT_EQ(failure, subspace_failure::kMatrixShape);
  EXPECT_EQ(output[0], -1.0);
}

}  // namespace
}  // namespace vorenta
