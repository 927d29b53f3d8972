/*
 * Tests the objective functions that take trial angular frequencies, fit complex amplitudes to the
 * loaded fit buffers by least squares and give back the relative error. Along the way they fill
 * ComponentTable and, for EvaluateSinusoidModel, SampleBuffer. LoadFit splits test data into real
 * and imaginary arrays for LoadFitBuffers. Each objective is then called on the same data and
 * checked against known amplitudes, against an independent long-double normal-equation solve, and
 * on edge inputs: zeros, coinciding frequencies, bad counts, NaN, and data that fills or overruns
 * the sample buffer. SynthesiseModel is tested apart from these, with the amplitudes, frequencies
 * and phases given directly and measured over the store's selection.
 */
#include "spectrum/sinusoid_objective.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

#include "core/error.h"
#include "core/signal_store.h"
#include "spectrum/fit_buffers.h"
#include "spectrum/result_model.h"
#include "spectrum_test_signals.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
using ComplexLong = std::complex<long double>;

// LoadFitBuffers takes separate real and imaginary arrays plus a count, so the complex samples are
// split first.
void LoadFit(const std::vector<std::complex<double>>& x) {
  std::vector<double> re(x.size());
  std::vector<double> im(x.size());
  for (std::size_t m = 0; m < x.size(); ++m) {
    re[m] = x[m].real();
    im[m] = x[m].imag();
  }
  LoadFitBuffers(re.data(), im.data(), static_cast<int>(x.size()));
}

using test::TwoExponentialsAndConstant;

class SinusoidObjectiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResultModel();
    // Both stores are reset so that ComponentTable, SampleBuffer and the selection start empty in
    // each test.
    ResetSignalStore();
  }
};

TEST_F(SinusoidObjectiveTest, ExactFrequenciesReproduceTheAmplitudesOfTheExample) {
  const std::vector<std::complex<double>> x = TwoExponentialsAndConstant(64);
  LoadFit(x);
  const double omega[] = {kTwoPi * 0.1, -kTwoPi * 0.23};
  double f = 1;
  SinusoidObjective(2, omega, &f);
  EXPECT_LT(f, 1e-20);
  // Table entries follow the order of the trial frequencies, converted to cycles, and entry n = 2
  // is the constant term at frequency 0.
  EXPECT_NEAR(ComponentTable.Frequency[0], 0.1, 1e-15);
  EXPECT_NEAR(ComponentTable.Frequency[1], -0.23, 1e-15);
  EXPECT_EQ(ComponentTable.Frequency[2], 0.0);

  // Amplitudes and phases are checked after EvaluateSinusoidModel; the constant term's magnitude
  // is sqrt(0.05) ≈ 0.2236 and its phase atan2(0.1, 0.2) ≈ 0.4636.
  EvaluateSinusoidModel(2, omega, &f);
  EXPECT_LT(f, 1e-20);
  const double amplitudes[] = {1.5, 0.7, std::sqrt(0.05)};
  const double phases[] = {0.3, -1.0, std::atan2(0.1, 0.2)};
  for (int l = 0; l < 3; ++l) {
    EXPECT_NEAR(ComponentTable.Amplitude[l], amplitudes[l], 1e-12) << l;
    EXPECT_NEAR(ComponentTable.Phase[l], phases[l], 1e-12) << l;
  }
  EXPECT_NEAR(ComponentTable.Amplitude[2], 0.2236, 5e-5);
  EXPECT_NEAR(ComponentTable.Phase[2], 0.4636, 5e-5);
  // The model continues the data for 100 samples.
  const std::vector<std::complex<double>> continued = TwoExponentialsAndConstant(164);
  // SampleBuffer holds the model over the 64 data samples followed by a 100-sample forecast, so it
  // must match a 164-sample synthesis of the same signal.
  for (int m = 0; m < 164; ++m) {
    EXPECT_LT(std::abs(std::complex<double>(SampleBuffer[m].re, SampleBuffer[m].im) - continued[m]), 1e-11) << m;
  }
}

// Independent least squares: the normal equations built from the samples
// (O(K^2 N)) in long double, solved by elimination with partial pivoting.
struct ReferenceFit {
  // One complex coefficient per basis term, in the order of `cycles`.
  std::vector<ComplexLong> coefficients;
  long double relativeError;
};

// Builds the k × (k+1) augmented normal equations, with a[i][j] = Σ conj(b_i(m)) b_j(m) and
// a[i][k] = Σ conj(b_i(m)) x[m], then runs Gauss-Jordan elimination and measures residual over
// energy.
ReferenceFit DirectLeastSquares(const std::vector<std::complex<double>>& x, const std::vector<double>& cycles) {
  const std::size_t k = cycles.size();
  // basis(l, m) = e^{2πi cycles[l] m}, computed in long double so the reference carries more
  // precision than the code under test.
  auto basis = [&](std::size_t l, std::size_t m) {
    return std::polar(1.0L, 2 * std::numbers::pi_v<long double> * cycles[l] * static_cast<long double>(m));
  };
  std::vector<std::vector<ComplexLong>> a(k, std::vector<ComplexLong>(k + 1));
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t m = 0; m < x.size(); ++m) {
      const ComplexLong weight = std::conj(basis(i, m));
      for (std::size_t j = 0; j < k; ++j) a[i][j] += weight * basis(j, m);
      a[i][k] += weight * ComplexLong(x[m].real(), x[m].imag());
    }
  }
  for (std::size_t col = 0; col < k; ++col) {
    std::size_t pivot = col;
    // Partial pivoting swaps in the row at or below col with the largest |a[r][col]|.
    for (std::size_t r = col + 1; r < k; ++r) {
      if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
    }
    std::swap(a[col], a[pivot]);
    // Every other row is cleared, above as well as below the pivot, so the matrix ends up diagonal
    // and no back-substitution is needed.
    for (std::size_t r = 0; r < k; ++r) {
      if (r == col) continue;
      const ComplexLong factor = a[r][col] / a[col][col];
      for (std::size_t c = col; c <= k; ++c) a[r][c] -= factor * a[col][c];
    }
  }
  ReferenceFit fit;
  // The matrix is diagonal now, so each coefficient is its right-hand side divided by its diagonal
  // entry.
  for (std::size_t i = 0; i < k; ++i) fit.coefficients.push_back(a[i][k] / a[i][i]);
  long double residual = 0;
  long double energy = 0;
  for (std::size_t m = 0; m < x.size(); ++m) {
    ComplexLong model = 0;
    for (std::size_t l = 0; l < k; ++l) model += fit.coefficients[l] * basis(l, m);
    const ComplexLong data(x[m].real(), x[m].imag());
    residual += std::norm(model - data);
    energy += std::norm(data);
  }
  fit.relativeError = residual / energy;
  return fit;
}

struct OracleCase {
  const char* name;
  int length;
  // name becomes the test name through the naming lambda of the instantiation.
  std::vector<double> cycles;  // trial frequencies, the constant term added
};

void PrintTo(const OracleCase& c, std::ostream* out) { *out << c.name; }

class SinusoidObjectiveOracle : public SinusoidObjectiveTest, public ::testing::WithParamInterface<OracleCase> {};

TEST_P(SinusoidObjectiveOracle, MatchesDirectLeastSquaresOnNoisyData) {
  const OracleCase& c = GetParam();
  // The seed is derived from the length and printed by SCOPED_TRACE, so a failing case can be
  // reproduced.
  const unsigned seed = 20261210u + static_cast<unsigned>(c.length);
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 generator(seed);
  std::normal_distribution<double> gauss;
  std::vector<std::complex<double>> x = test::ComplexExponentials(c.length, {{1.0, 0.12, 0.5}, {0.6, -0.31, 2.0}});
  for (auto& v : x) v += std::complex<double>(0.3 * gauss(generator), 0.3 * gauss(generator));
  LoadFit(x);

  const int n = static_cast<int>(c.cycles.size());
  std::vector<double> omega;
  for (double f : c.cycles) omega.push_back(kTwoPi * f);
  std::vector<double> cycles = c.cycles;
  // The constant term is appended as cycle 0, matching the objective's extra component at index n.
  cycles.push_back(0.0);
  const ReferenceFit reference = DirectLeastSquares(x, cycles);

  double f = 0;
  SinusoidObjective(n, omega.data(), &f);
  // The tolerance grows with the length: 50 samples allow 5e-11.
  const double tolerance = 1e-12 * c.length;
  EXPECT_NEAR(f, static_cast<double>(reference.relativeError), tolerance);
  EvaluateSinusoidModel(n, omega.data(), &f);
  EXPECT_NEAR(f, static_cast<double>(reference.relativeError), tolerance);
  // The loop runs to l = n, so the constant term at the end is checked as well.
  for (int l = 0; l <= n; ++l) {
    EXPECT_NEAR(ComponentTable.Amplitude[l], static_cast<double>(std::abs(reference.coefficients[l])), tolerance) << l;
  }
}

INSTANTIATE_TEST_SUITE_P(Trials, SinusoidObjectiveOracle,
                         ::testing::Values(OracleCase{"Near", 50, {0.125, -0.3}},
                                           OracleCase{"Three", 80, {0.1, 0.2, -0.31}},
                                           OracleCase{"AliasedBeyondHalf", 40, {0.45, -0.45, 0.7}},
                                           OracleCase{"Short", 3, {0.2}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SinusoidObjectiveTest, RealAmplitudeVariantGivesSignedAmplitudesWithoutConstant) {
  std::vector<std::complex<double>> x =
      test::ComplexExponentials(60, {{0.8, 0.1, 0.0}, {0.5, -0.2, std::numbers::pi}});
  LoadFit(x);
  // Phase π turns the 0.5 tone into amplitude -0.5 at phase 0, and the trial 0.8 is reported as
  // its alias -0.2.
  const double omega[] = {kTwoPi * 0.1, kTwoPi * 0.8};  // 0.8 cycles is -0.2
  double f = 1;
  RealAmplitudeObjective(2, omega, &f);
  EXPECT_LT(f, 1e-20);
  EXPECT_NEAR(ComponentTable.Frequency[1], -0.2, 1e-15);
  EXPECT_NEAR(ComponentTable.Amplitude[0], 0.8, 1e-12);
  EXPECT_NEAR(ComponentTable.Amplitude[1], -0.5, 1e-12);
  EXPECT_EQ(ComponentTable.Phase[1], 0.0);
  // The real variant fits no constant, so entry 2 stays zero.
  EXPECT_EQ(ComponentTable.Frequency[2], 0.0);
  EXPECT_EQ(ComponentTable.Amplitude[2], 0.0);
}

TEST_F(SinusoidObjectiveTest, DataOfZerosGiveZeroErrorNotZeroOverZero) {
  LoadFit(std::vector<std::complex<double>>(32));
  const double omega[] = {1.0, -2.0};
  // All three objectives must return 0 on zero data instead of dividing zero residual by zero
  // energy.
  for (auto objective : {SinusoidObjective, EvaluateSinusoidModel, RealAmplitudeObjective}) {
    double f = -1;
    objective(2, omega, &f);
    EXPECT_EQ(f, 0.0);
  }
  EXPECT_EQ(ComponentTable.Amplitude[0], 0.0);
}

TEST_F(SinusoidObjectiveTest, CoincidingFrequenciesGiveLargeButFiniteAmplitudes) {
  LoadFit(TwoExponentialsAndConstant(64));
  // Identical frequencies make the normal equations singular, yet the error and the amplitude must
  // stay finite.
  const double omega[] = {1.0, 1.0};
  double f = 0;
  EvaluateSinusoidModel(2, omega, &f);
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_TRUE(std::isfinite(ComponentTable.Amplitude[0]));
}

TEST_F(SinusoidObjectiveTest, RejectsCountsBeyondTheTableAndNonFiniteFrequencies) {
  LoadFit(TwoExponentialsAndConstant(16));
  // The array is one entry longer than the largest count, so the call with that count has a
  // frequency for each component.
  const std::vector<double> omega(kLargestObjectiveCount + 1, 0.1);
  double f = 0;
  for (int n : {-1, kLargestObjectiveCount + 1}) {
    EXPECT_THROW(SinusoidObjective(n, omega.data(), &f), VorentaError) << n;
    EXPECT_THROW(EvaluateSinusoidModel(n, omega.data(), &f), VorentaError) << n;
    EXPECT_THROW(RealAmplitudeObjective(n, omega.data(), &f), VorentaError) << n;
  }
  const double bad[] = {std::numeric_limits<double>::quiet_NaN()};
  try {
    SinusoidObjective(1, bad, &f);
    ADD_FAILURE() << "no error";
  } catch (const VorentaError& error) {
    // A NaN frequency is rejected with the shared fit-failure message.
    EXPECT_STREQ(error.what(), kSinusoidFitFailureMessage);
  }
}

TEST_F(SinusoidObjectiveTest, ForecastOfAFullBufferStopsAtItsEnd) {
  // The data fills the whole buffer, which leaves no room for a forecast; the last entry is the
  // model of the last sample.
  const std::vector<std::complex<double>> x = TwoExponentialsAndConstant(kSampleBufferLength);
  LoadFit(x);
  const double omega[] = {kTwoPi * 0.1, -kTwoPi * 0.23};
  double f = 1;
  EvaluateSinusoidModel(2, omega, &f);
  EXPECT_LT(f, 1e-20);
  const ComplexSample& last = SampleBuffer[kSampleBufferLength - 1];
  EXPECT_LT(std::abs(std::complex<double>(last.re, last.im) - x.back()), 1e-9);
}

// Unit amplitude for 10000 samples, then 3 for 2000 more: the least-squares
// amplitude of the one exponential is the mean 4/3 and the relative error
// (10000 (1/3)^2 + 2000 (5/3)^2) / (10000 + 2000 * 9) = 5/21, both over all
// 12000 samples; SampleBuffer keeps the model of the first 10000.
TEST_F(SinusoidObjectiveTest, FitsDataLongerThanTheSampleBuffer) {
  std::vector<std::complex<double>> x = test::ComplexExponentials(12000, {{1.0, 0.1}});
  for (std::size_t m = kSampleBufferLength; m < x.size(); ++m) x[m] *= 3.0;
  LoadFit(x);
  // The fit counts all 12000 samples, not only those that fit in SampleBuffer.
  EXPECT_EQ(FitSampleCount(), 12000);
  const double omega[] = {kTwoPi * 0.1};
  double f = 0;
  EvaluateSinusoidModel(1, omega, &f);
  EXPECT_NEAR(ComponentTable.Amplitude[0], 4.0 / 3.0, 1e-3);
  EXPECT_NEAR(f, 5.0 / 21.0, 1e-3);
  double objective = 0;
  SinusoidObjective(1, omega, &objective);
  // Both objectives measure the same error over the same samples.
  EXPECT_DOUBLE_EQ(objective, f);
  const ComplexSample& last = SampleBuffer[kSampleBufferLength - 1];
  // The last stored sample lies in the unit-amplitude part, so the model there is 4/3 times the
  // data.
  EXPECT_NEAR(std::abs(std::complex<double>(last.re, last.im) - 4.0 / 3.0 * x[kSampleBufferLength - 1]), 0.0, 1e-3);
}

// The parameter is the length of the selection.
class SynthesiseModelTest : public SinusoidObjectiveTest, public ::testing::WithParamInterface<int> {};

TEST_P(SynthesiseModelTest, MeasuresTheModelAgainstTheWholeSelection) {
  const int length = GetParam();
  test::LoadSignal(test::ComplexExponentials(length, {{2.0, 0.1, 0.4}}));
  const double amplitude[] = {1.0};
  const double frequency[] = {0.1};
  const double phase[] = {0.4};
  // Half the data everywhere: relative error 1/4.
  EXPECT_NEAR(SynthesiseModel(1, amplitude, frequency, phase, SelectionStart, SelectionEnd), 0.25, 1e-9);
  // The model plus a 100-sample forecast is stored up to the buffer's end: 30 gives 130, while
  // 9950 and 10050 both give kSampleBufferLength.
  const int stored = std::min(length + 100, kSampleBufferLength);
  // The model has half the data's amplitude and the same phase, so the last stored entry, forecast
  // or not, is half the synthesised signal there.
  const std::complex<double> expected = 0.5 * test::ComplexExponentials(stored, {{2.0, 0.1, 0.4}}).back();
  const ComplexSample& last = SampleBuffer[stored - 1];
  EXPECT_LT(std::abs(std::complex<double>(last.re, last.im) - expected), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SynthesiseModelTest, ::testing::Values(1, 30, 9950, 10050),
                         test::PrintedCaseName{"Length"});

TEST_F(SinusoidObjectiveTest, SynthesisedModelOfAZeroSelectionHasItsPlainResidual) {
  test::LoadSignal(std::vector<std::complex<double>>(20));
  const double amplitude[] = {0.5};
  const double frequency[] = {0.2};
  const double phase[] = {0.0};
  // With zero data the energy is zero, so the result is the plain residual 20 × 0.5² = 5, not a
  // ratio.
  EXPECT_NEAR(SynthesiseModel(1, amplitude, frequency, phase, SelectionStart, SelectionEnd), 20 * 0.25, 1e-12);
  // No components with null arrays gives 0 over zero data.
  EXPECT_EQ(SynthesiseModel(0, nullptr, nullptr, nullptr, SelectionStart, SelectionEnd), 0.0);
}

}  // namespace
}  // namespace vorenta
