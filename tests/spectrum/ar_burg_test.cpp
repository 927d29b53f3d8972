/*
 * Tests RunArBurg and its BurgSpectrum kernel. A long-double reference Burg recursion run on the
 * 64-sample test signal yields a filter and an error power. From these the test rebuilds the
 * expected decibel spectrum and a 101-sample forecast, and compares them with SpectrumDb and
 * SampleBuffer. Parameterised exact exponentials, whose order-1 error power is zero, must still
 * show their line at the expected bin. The fixture resets the shared result model before each
 * test, because runs write into global buffers; further tests cover order clamping and the
 * kernel's refusal codes.
 */
#include "spectrum/ar_burg.h"

#include <gtest/gtest.h>

#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "spectrum/result_model.h"
#include "spectrum_test_signals.h"

namespace vorenta {
namespace {

using test::ComplexLong;

// Textbook Burg recursion in long double with fresh error arrays per stage:
// returns the filter (1, a_1 .. a_p) and the final error power.
struct BurgReference {
  // filter[0] is always 1, and after p stages the filter holds p+1 coefficients.
  std::vector<ComplexLong> filter;
  long double errorPower = 0;
};

// At stage m only the pairs with i from m+1 take part, so each stage uses one pair fewer than the
// one before.
BurgReference NaiveBurg(const std::vector<std::complex<double>>& x, int order) {
  const int n = static_cast<int>(x.size());
  std::vector<ComplexLong> f(x.begin(), x.end());
  std::vector<ComplexLong> b = f;
  BurgReference result{{ComplexLong(1)}, 0};
  for (int m = 0; m < order; ++m) {
    ComplexLong numerator = 0;
    long double denominator = 0;
    for (int i = m + 1; i < n; ++i) {
      numerator += f[i] * std::conj(b[i - 1]);
      denominator += std::norm(f[i]) + std::norm(b[i - 1]);
    }
    // The reflection coefficient is −2·Σ f[i]·conj(b[i−1]) divided by Σ(|f[i]|² + |b[i−1]|²).
    const ComplexLong k = -2.0L * numerator / denominator;
    std::vector<ComplexLong> nextF(n, 0), nextB(n, 0);
    for (int i = m + 1; i < n; ++i) {
      nextF[i] = f[i] + k * b[i - 1];
      nextB[i] = b[i - 1] + std::conj(k) * f[i];
    }
    // Order update next[j] = a[j] + k·conj(a[m+1−j]), with a treated as zero beyond index m. For
    // example, at m = 0 the filter (1) becomes (1, k).
    std::vector<ComplexLong> next(m + 2, 0);
    for (int j = 0; j <= m + 1; ++j) {
      const ComplexLong current = j <= m ? result.filter[j] : ComplexLong(0);
      const ComplexLong mirrored = (m + 1 - j) <= m ? result.filter[m + 1 - j] : ComplexLong(0);
      next[j] = current + k * std::conj(mirrored);
    }
    result.filter = next;
    long double power = 0;
    for (int i = m + 1; i < n; ++i) power += std::norm(nextF[i]) + std::norm(nextB[i]);
    // Averages the forward and backward squared errors: the sum is divided by n and then by 2.
    result.errorPower = power / n / 2;
    f = nextF;
    b = nextB;
  }
  return result;
}

class BurgTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetResultModel(); }
  static SpectrumRunReport Run(int order) {
    return RunArBurg(test::WholeSelection(order));
  }
};

TEST_F(BurgTest, MarpleSignalOrderFifteenMatchesADirectComputationAndResolvesThePair) {
  const auto x = test::ReadTestDataComplexColumns("marple64.txt");
  ASSERT_EQ(x.size(), 64u);
  test::LoadSignal(x);
  ASSERT_TRUE(Run(15).Computed);

  const BurgReference reference = NaiveBurg(x, 15);
  std::vector<long double> spectrum(kSpectrumBins);
  for (int k = 0; k < kSpectrumBins; ++k) {
    // Bin k gets errorPower divided by the filter's response magnitude there. The magnitude is
    // floored at 1e-15 so that a zero response cannot divide by zero.
    spectrum[k] = reference.errorPower / std::max(test::FilterMagnitude(reference.filter, k, kSpectrumBins), 1e-15L);
  }
  const std::vector<long double> expected = test::ReferenceDecibels(spectrum);
  for (int k = 0; k < kSpectrumBins; ++k) ASSERT_NEAR(SpectrumDb[k], expected[k], 1e-7) << "bin " << k;

  // Forecast: x_n = -sum a_m x_{n-m} from the reference filter.
  std::vector<ComplexLong> extended(x.begin(), x.end());
  // Predicts 101 samples past the 64 read, each from the 15 values before it in `extended`, which
  // by then include earlier predictions. The run must have written the same values to
  // SampleBuffer[64..164].
  for (int n = 64; n < 64 + 101; ++n) {
    ComplexLong prediction = 0;
    for (int m = 1; m <= 15; ++m) prediction -= reference.filter[m] * extended[n - m];
    extended.push_back(prediction);
    // The tolerance grows with the prediction: 1e-8·(1 + |prediction|).
    ASSERT_NEAR(SampleBuffer[n].re, static_cast<double>(prediction.real()), 1e-8 * (1 + std::abs(prediction)));
    ASSERT_NEAR(SampleBuffer[n].im, static_cast<double>(prediction.imag()), 1e-8 * (1 + std::abs(prediction)));
  }

  // Two separate peaks near 0.2 and 0.21 with a dip between them.
  test::ExpectMarplePairResolved();
}

// One exact exponential and the bin where its line must appear.
struct ExactCase {
  const char* name;
  std::complex<double> step;  // x_n = step^n, exact in binary
  int peakBin;
};

void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.name; }

class BurgExactPredictionTest : public BurgTest, public ::testing::WithParamInterface<ExactCase> {};

// These exponentials are exact in binary, so order 1 cancels every error and
// the error power is exactly 0: the spectrum must still show the line.
TEST_P(BurgExactPredictionTest, ShowsTheLine) {
  // x starts at 1 and each sample is the previous one times `step`. For step i, for example, the
  // samples cycle 1, i, −1, −i.
  std::vector<std::complex<double>> x(64, 1.0);
  for (std::size_t n = 1; n < x.size(); ++n) x[n] = x[n - 1] * GetParam().step;
  test::LoadSignal(x);
  const SpectrumRunReport report = Run(1);
  ASSERT_TRUE(report.Computed);
  // The line bin must read exactly 0 dB, the top of the spectrum, and the bin 5000 further on,
  // wrapped modulo kSpectrumBins, must lie below −50 dB.
  EXPECT_EQ(SpectrumDb[GetParam().peakBin], 0.0);
  EXPECT_LT(SpectrumDb[(GetParam().peakBin + 5000) % kSpectrumBins], -50.0);
}

// Step 1 peaks at bin 0, step i at bin 2500 and step −1 at bin 5000.
INSTANTIATE_TEST_SUITE_P(Lines, BurgExactPredictionTest,
                         ::testing::Values(ExactCase{"Constant", {1.0, 0.0}, 0},
                                           ExactCase{"QuarterRate", {0.0, 1.0}, 2500},
                                           ExactCase{"HalfRate", {-1.0, 0.0}, 5000}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// With 20 samples, order 1000 runs with 19, one below the length, and the component count follows
// the order used.
TEST_F(BurgTest, OrderAboveTheSelectionRunsWithLengthMinusOne) {
  test::LoadSignal(test::ComplexExponentials(20, {{1.0, 0.1}}, 0.2, 4));
  const SpectrumRunReport report = Run(1000);
  EXPECT_TRUE(report.Computed);
  EXPECT_EQ(report.MainParameterUsed, 19);
  EXPECT_EQ(ComponentCount, 19);
}

TEST(BurgKernelTest, RefusesArgumentsItCannotUse) {
  std::vector<ComplexSample> segment(8, ComplexSample{1.0, 0.0});
  std::vector<double> output(16, -1.0);
  for (int order : {0, -1, 8}) {
    // Orders 0 and −1, and 8, which equals the segment length, all return kInvalidArguments.
    EXPECT_EQ(BurgSpectrum(segment.data(), 8, 8, order, output.data(), 16), burg_failure::kInvalidArguments);
  }
  std::vector<ComplexSample> zeros(8);
  // An all-zero segment with a valid order returns kZeroSegment. Across all four refusals,
  // output[0] must keep its −1 prefill.
  EXPECT_EQ(BurgSpectrum(zeros.data(), 8, 8, 2, output.data(), 16), burg_failure::kZeroSegment);
  EXPECT_EQ(output[0], -1.0);
}

}  // namespace
}  // namespace vorenta
