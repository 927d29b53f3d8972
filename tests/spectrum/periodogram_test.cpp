/*
 * Checks the periodogram run against the shared result model. Each test loads samples through the
 * test helpers, calls RunPeriodogram on a selection, and reads the SpectrumDb curve, ResultKind,
 * SampleBuffer and the returned report. The cases cover tones that land exactly on bins, and a
 * comparison of the whole curve with a long-double direct DFT for selections shorter and longer
 * than the grid. They also cover one sample, a selection past the sample buffer, all zeros, an
 * empty selection and the untouched component table.
 */
#include "spectrum/periodogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <vector>

#include "core/error.h"
#include "spectrum/result_model.h"
#include "spectrum_test_signals.h"

namespace vorenta {
namespace {

using test::ComplexExponentials;
using test::LoadSignal;
using test::WholeSelection;

// Every test starts from ResetResultModel, so a curve, kind or table left by an earlier test
// cannot satisfy its checks.
class PeriodogramTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetResultModel(); }
};

// One tone case: the exponentials to load and the bins where the two-sided curve must peak. A
// frequency f lands on bin f*10000, and a negative one wraps, so -0.1 goes to bin 9000.
struct PeakCase {
  const char* name;
  std::vector<test::Exponential> parts;
  std::vector<int> expectedPeakBins;  // all at 0 dB
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const PeakCase& c, std::ostream* out) { *out << c.name; }

class PeriodogramPeakTest : public PeriodogramTest, public ::testing::WithParamInterface<PeakCase> {};

TEST_P(PeriodogramPeakTest, PeaksAtTheComponentFrequencies) {
  LoadSignal(ComplexExponentials(1000, GetParam().parts));
  const SpectrumRunReport report = RunPeriodogram(WholeSelection());
  ASSERT_TRUE(report.Computed);
  EXPECT_EQ(ResultKind, result_kind::kPeriodogram);
  // The curve is normalised to its highest bin, so the maximum is exactly 0 dB and nothing falls
  // under the -100 dB floor.
  EXPECT_EQ(report.DbMax, 0.0);
  EXPECT_GE(report.DbMin, -100.0);
  // Each component bin must hold the peak; for the real cosine both halves have amplitude 0.5, so
  // both reach 0 dB.
  for (int bin : GetParam().expectedPeakBins) EXPECT_NEAR(SpectrumDb[bin], 0.0, 1e-9) << "bin " << bin;
  // Taking as many entries from PeaksByHeight as there are expected bins, each must also be at 0
  // dB, so no other bin outranks the components.
  const std::vector<int> peaks = test::PeaksByHeight(SpectrumDb.data(), kSpectrumBins);
  for (std::size_t i = 0; i < GetParam().expectedPeakBins.size(); ++i) {
    EXPECT_NEAR(SpectrumDb[peaks[i]], 0.0, 1e-9);
  }
}

// A real cosine is two half-amplitude exponentials at +-f.
INSTANTIATE_TEST_SUITE_P(Components, PeriodogramPeakTest,
                         ::testing::Values(PeakCase{"PositiveFrequency", {{1.0, 0.1}}, {1000}},
                                           PeakCase{"NegativeFrequency", {{1.0, -0.1}}, {9000}},
                                           PeakCase{"RealCosine", {{0.5, 0.1}, {0.5, -0.1}}, {1000, 9000}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// |sum_j x_j exp(-2*pi*i*k*j/10000)| for k = 0 .. 9999 by direct summation
// over every sample, in long double.
std::vector<long double> DirectDftMagnitudes(const std::vector<std::complex<double>>& x) {
  // Tables of the 10000 angles -2*pi*r/10000; every product j*k maps onto one of them, so the
  // inner loop makes no trig calls and keeps long-double accuracy.
  std::vector<long double> cosine(kSpectrumBins);
  std::vector<long double> sine(kSpectrumBins);
  for (int r = 0; r < kSpectrumBins; ++r) {
    const long double angle = -2 * std::numbers::pi_v<long double> * r / kSpectrumBins;
    cosine[r] = std::cos(angle);
    sine[r] = std::sin(angle);
  }
  std::vector<long double> magnitude(kSpectrumBins);
  for (int k = 0; k < kSpectrumBins; ++k) {
    long double re = 0;
    long double im = 0;
    for (std::size_t j = 0; j < x.size(); ++j) {
      // j*k is reduced modulo the grid before indexing, and is formed in long long; for n = 21234
      // and k = 9999 the product is about 2.1e8. Samples past index 9999 thus wrap onto the same
      // angles, as the DFT at k/10000 requires.
      const auto r = static_cast<std::size_t>((static_cast<long long>(j) * k) % kSpectrumBins);
      // Real and imaginary parts of x_j times (cos + i sin) of the tabled angle.
      re += x[j].real() * cosine[r] - x[j].imag() * sine[r];
      im += x[j].real() * sine[r] + x[j].imag() * cosine[r];
    }
    magnitude[k] = std::hypot(re, im);
  }
  return magnitude;
}

// The parameter is the selection length in samples.
class PeriodogramDftTest : public PeriodogramTest, public ::testing::WithParamInterface<int> {};

// Selections shorter than the grid and two and a bit times longer: the curve
// is the DFT of every selected sample at the frequencies k/10000.
TEST_P(PeriodogramDftTest, CurveMatchesADirectDftOfTheWholeSelection) {
  const int n = GetParam();
  const auto x = ComplexExponentials(n, {{1.0, 0.123}, {0.3, -0.31, 1.0}}, 0.05, 7);
  LoadSignal(x);
  const SpectrumRunReport report = RunPeriodogram(WholeSelection());
  ASSERT_TRUE(report.Computed);
  EXPECT_EQ(report.AnalysedLength, n);

  const std::vector<long double> expected = test::ReferenceDecibels(DirectDftMagnitudes(x));
  // Compare as ratios to the peak, where the rounding error of the FFT is
  // bounded by a few eps * log(L) * sum|x| relative to the peak.
  const double tolerance = 1e3 * std::numeric_limits<double>::epsilon() * n;
  for (int k = 0; k < kSpectrumBins; ++k) {
    // Both dB values are turned back into magnitude ratios with 10^(dB/20), where an absolute
    // tolerance holds even on bins near the floor.
    const double got = std::pow(10.0, SpectrumDb[k] / 20.0);
    const double want = std::pow(10.0L, expected[k] / 20.0L);
    ASSERT_NEAR(got, want, tolerance) << "bin " << k;
  }
}

// 300 is shorter than the 10000-bin grid; 21234 is more than twice as long, which exercises the
// wraparound of later samples.
INSTANTIATE_TEST_SUITE_P(Lengths, PeriodogramDftTest, ::testing::Values(300, 21234));

TEST_F(PeriodogramTest, OneNonZeroSampleGivesAFlatCurve) {
  // A single sample has a DFT of equal magnitude at every frequency, so after normalising every
  // bin is 0 dB.
  LoadSignal({{0.5, -2.0}});
  const SpectrumRunReport report = RunPeriodogram(WholeSelection());
  ASSERT_TRUE(report.Computed);
  for (double db : SpectrumDb) ASSERT_NEAR(db, 0.0, 1e-12);
}

TEST_F(PeriodogramTest, LongSelectionShowsWhatFollowsItsFirstTenThousandSamples) {
  // The first 10000 samples are at 0.1 and the remaining 5000 at 0.3.
  const auto x = test::ChangingAfterSampleBuffer(15000, {{1.0, 0.1}}, {{1.0, 0.3}});
  LoadSignal(x);
  const SpectrumRunReport report = RunPeriodogram(WholeSelection());
  ASSERT_TRUE(report.Computed);
  // The first block's tone on bin 1000 is the peak.
  EXPECT_NEAR(SpectrumDb[1000], 0.0, 1e-9);
  // 5000 samples at 0.3 against 10000 at 0.1: half the peak magnitude. (The
  // first 10000 samples alone leave bin 3000 on a zero of their window.)
  EXPECT_NEAR(SpectrumDb[3000], 20 * std::log10(0.5), 1e-6);
  // The charts get the first 10000 samples, and the report says so.
  EXPECT_EQ(SampleBuffer[9999].re, x[9999].real());
  EXPECT_EQ(SampleBuffer[9999].im, x[9999].imag());
  // The report keeps all 15000 analysed samples, while ModelLength stops at the buffer size and no
  // forecast is stored.
  EXPECT_EQ(report.AnalysedLength, 15000);
  EXPECT_EQ(report.ModelLength, kSampleBufferLength);
  EXPECT_EQ(report.ForecastLength, 0);
}

TEST_F(PeriodogramTest, AllZeroSelectionFailsWithTheMethodMessage) {
  // 64 zeros give no peak to normalise to, so the run must throw with the periodogram's message
  // instead of returning a curve.
  LoadSignal(std::vector<std::complex<double>>(64, 0.0));
  try {
    RunPeriodogram(WholeSelection());
    FAIL() << "no error";
  } catch (const VorentaError& error) {
    EXPECT_STREQ(error.what(), "Periodogram method problem solving");
  }
}

TEST_F(PeriodogramTest, EmptySelectionChangesNothingButTheKind) {
  LoadSignal(ComplexExponentials(10, {{1.0, 0.1}}));
  // -7 marks the curve so that any write by the run would show.
  SpectrumDb.fill(-7.0);
  SpectrumRunRequest request;
  // Start 5 with end 4 is an empty selection: the run reports not computed but still sets
  // ResultKind.
  request.SelectionStart = 5;
  request.SelectionEnd = 4;
  EXPECT_FALSE(RunPeriodogram(request).Computed);
  EXPECT_EQ(ResultKind, result_kind::kPeriodogram);
  EXPECT_EQ(SpectrumDb[123], -7.0);
}

TEST_F(PeriodogramTest, LeavesTheComponentTableAlone) {
  // Values the periodogram run must leave exactly as set.
  ComponentTable.Amplitude[3] = 42.0;
  ComponentCount = 7;
  LoadSignal(ComplexExponentials(100, {{1.0, 0.2}}));
  RunPeriodogram(WholeSelection());
  EXPECT_EQ(ComponentTable.Amplitude[3], 42.0);
  EXPECT_EQ(ComponentCount, 7);
}

}  // namespace
}  // namespace vorenta
