/*
 * Tests PhaseMeter::Measure, which fits a model built from harmonics of a phase track to the
 * selected samples and returns the phase, coefficients, relative error, mode count and a
 * zero-signal flag. The track follows a RidgeLine whose columns count from the selection start,
 * and an optional ProspectiveNode stands for the pointer, extending the track or replacing a
 * dragged node without changing the line. The meter keeps its last model, read through Model() and
 * ModelStart(), until another call returns a result or Release runs. The options give the mode
 * count, the AutoPhase flag and a given phase.
 */
#include "timefreq/phase_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>
#include <vector>

#include "tf_test_support.h"

namespace vorenta {
namespace {

using testing::ComplexExponential;
using testing::MakeSignal;
using std::numbers::pi;

// A line at constant frequency f from column 0 to column `last`.
RidgeLine FlatLine(double f, double last) {
  RidgeLine line;
  // Two nodes at one frequency make a flat track over last + 1 columns; FlatLine(0.1, 49) gives a
  // 50-sample model.
  line.Add(0, f);
  line.Add(last, f);
  return line;
}

bool AllFinite(std::span<const std::complex<double>> values) {
  for (const std::complex<double>& v : values)
    if (!std::isfinite(v.real()) || !std::isfinite(v.imag())) return false;
  return true;
}

struct ExponentialCase {
  const char* name;
  double frequency;
  double amplitude;
  double phase;  // at sample 0 of the signal
  int selectionStart;
  int length;
};

void PrintTo(const ExponentialCase& c, std::ostream* out) { *out << c.name; }

class PhaseOfAnExponential : public ::testing::TestWithParam<ExponentialCase> {};

// x_k = A exp(i(2 pi f k + phi)): along its own frequency with K = 1 the model
// reproduces it, and "AutoPhase" reads its phase at the first selected
// sample, 2 pi f s + phi.
TEST_P(PhaseOfAnExponential, IsReproducedWithItsPhaseAtTheFirstSelectedSample) {
  const ExponentialCase& c = GetParam();
  // Twenty spare samples after the selection keep every selected sample inside the signal.
  const int total = c.selectionStart + c.length + 20;
  const AnalyticSignalClass signal = MakeSignal(
      total, [&c](int k) { return std::polar(c.amplitude, 2 * pi * c.frequency * k + c.phase); });
  PhaseMeter meter;
  const auto result = meter.Measure(FlatLine(c.frequency, c.length - 1), std::nullopt, signal, c.selectionStart,
                                    c.selectionStart + c.length - 1, {1, true, 0.0});
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->signalIsZero);
  EXPECT_LT(result->relativeError, 1e-20);
  // remainder wraps into [-pi, pi]; the positive case starts at sample 0 and expects 0.3.
  const double expected = std::remainder(2 * pi * c.frequency * c.selectionStart + c.phase, 2 * pi);
  // Comparing the wrapped difference accepts either -pi or pi when the phase lies on the wrap
  // point.
  EXPECT_NEAR(std::remainder(result->phase - expected, 2 * pi), 0.0, 1e-9);
  EXPECT_GE(result->phase, -pi);
  EXPECT_LE(result->phase, pi);
  // Dividing by the amplitude lets the 1e300 and 1e-305 cases use the same tolerances; coefficient
  // 1 is the fundamental and coefficient 0 the constant term.
  EXPECT_NEAR(std::abs(result->coefficients[1]) / c.amplitude, 1.0, 1e-9);
  EXPECT_LT(std::abs(result->coefficients[0]) / c.amplitude, 1e-9);

  // The model covers exactly the selection, whose length equals the track's column count.
  ASSERT_EQ(meter.Model().size(), static_cast<std::size_t>(c.length));
  EXPECT_EQ(meter.ModelStart(), c.selectionStart);
  for (const int n : {0, c.length / 2, c.length - 1}) {
    const std::complex<double> x = SampleAt(signal, c.selectionStart + n);
    EXPECT_NEAR(std::abs(meter.Model()[n] - x) / c.amplitude, 0.0, 1e-9) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhaseOfAnExponential,
    ::testing::Values(ExponentialCase{"positive", 0.1, 1.0, 0.3, 0, 500},
                      ExponentialCase{"negative_offset", -0.2371, 2.5, -2.0, 37, 800},
                      ExponentialCase{"near_nyquist", 0.49, 0.7, 3.0, 5, 300},
                      ExponentialCase{"long_selection", 0.123456, 1.0, 0.5, 1000, 100000},
                      ExponentialCase{"huge_values", 0.05, 1e300, -0.7, 3, 200},
                      ExponentialCase{"tiny_values", 0.3, 1e-305, 2.2, 3, 200}),
    [](const ::testing::TestParamInfo<ExponentialCase>& c) { return c.param.name; });

TEST(PhaseMeter, TwoHarmonicsAlongAChirpAreRecoveredWithTwoModes) {
  // psi_n = 2 pi (0.05 n + 0.1 n^2 / (2 * 999)): the integral of a track
  // from 0.05 at column 0 to 0.15 at column 999.
  const std::complex<double> c0{0.2, -0.1};
  const std::complex<double> c1 = std::polar(1.0, 0.8);
  const std::complex<double> c2 = std::polar(0.4, -2.1);
  // The derivative of psi over 2 pi is 0.05 + 0.1 n / 999, rising from 0.05 at n = 0 to 0.15 at n
  // = 999 as the line does.
  const auto psi = [](int n) { return 2 * pi * (0.05 * n + 0.1 * n * static_cast<double>(n) / (2 * 999)); };
  const AnalyticSignalClass signal = MakeSignal(1000, [&](int n) {
    return c0 + c1 * std::polar(1.0, psi(n)) + c2 * std::polar(1.0, 2 * psi(n));
  });
  RidgeLine line;
  line.Add(0, 0.05);
  line.Add(999, 0.15);
  PhaseMeter meter;
  const auto result = meter.Measure(line, std::nullopt, signal, 0, 999, {2, true, 0.0});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->modes, 2);
  EXPECT_NEAR(std::abs(result->coefficients[0] - c0), 0.0, 1e-9);
  EXPECT_NEAR(std::abs(result->coefficients[1] - c1), 0.0, 1e-9);
  EXPECT_NEAR(std::abs(result->coefficients[2] - c2), 0.0, 1e-9);
  // psi(0) is 0, so the phase at the first sample is the argument of c1, 0.8.
  EXPECT_NEAR(result->phase, 0.8, 1e-9);
  EXPECT_LT(result->relativeError, 1e-18);
  // One mode cannot hold the second harmonic: the oracle is the share of
  // its power that a K = 1 fit leaves, which is clearly not 0.
  const auto single = meter.Measure(line, std::nullopt, signal, 0, 999, {1, true, 0.0});
  ASSERT_TRUE(single);
  EXPECT_GT(single->relativeError, 1e-3);
}

TEST(PhaseMeter, WithoutAutoPhaseTheFundamentalTakesTheGivenPhase) {
  // The model becomes A exp(i(psi + phi)) against A exp(i(psi + phi0)):
  // E / S = |1 - exp(i(phi - phi0))|^2 = 2 - 2 cos(phi - phi0).
  const double trueFirstPhase = 0.4;
  const AnalyticSignalClass signal =
      MakeSignal(400, [&](int k) { return std::polar(1.5, 2 * pi * 0.07 * k + trueFirstPhase); });
  PhaseMeter meter;
  // Given 0.4 matches the true phase and gives error 0, 0.4 + pi/2 gives 2, 0.4 - pi gives 4, and
  // 7.0 comes back wrapped as 7 - 2 pi.
  for (const double given : {0.4, 0.4 + pi / 2, 0.4 - pi, 7.0}) {
    const auto result = meter.Measure(FlatLine(0.07, 399), std::nullopt, signal, 0, 399, {1, false, given});
    ASSERT_TRUE(result);
    // The tight tolerance means the given phase is returned unchanged apart from wrapping.
    EXPECT_NEAR(result->phase, std::remainder(given, 2 * pi), 1e-15) << given;
    EXPECT_NEAR(result->relativeError, 2 - 2 * std::cos(given - trueFirstPhase), 1e-9) << given;
  }
}

TEST(PhaseMeter, TheModeCountIsLimitedToOneToFive) {
  const AnalyticSignalClass signal = ComplexExponential(100, 0.1);
  PhaseMeter meter;
  // Zero and negative counts become 1, counts above five become 5, and 3 is kept.
  for (const auto& [asked, used] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{3, 3}, std::pair{9, 5}}) {
    const auto result = meter.Measure(FlatLine(0.1, 99), std::nullopt, signal, 0, 99, {asked, true, 0.0});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->modes, used) << asked;
    EXPECT_EQ(ClampModeCount(asked), used);
  }
}

TEST(PhaseMeter, AnEmptyLineMeasuresNothingAndKeepsThePreviousModel) {
  const AnalyticSignalClass signal = ComplexExponential(100, 0.1);
  PhaseMeter meter;
  ASSERT_TRUE(meter.Measure(FlatLine(0.1, 49), std::nullopt, signal, 0, 99, {}));
  EXPECT_FALSE(meter.Measure(RidgeLine{}, std::nullopt, signal, 0, 99, {}));
  EXPECT_EQ(meter.Model().size(), 50u);
  meter.Release();
  EXPECT_TRUE(meter.Model().empty());
}

TEST(PhaseMeter, TheAnchorAloneCoversOneColumnAndThePointerExtendsTheTrackToItself) {
  const AnalyticSignalClass signal = ComplexExponential(300, -0.15);
  RidgeLine anchor;
  anchor.Add(0, -0.15);
  PhaseMeter meter;
  ASSERT_TRUE(meter.Measure(anchor, std::nullopt, signal, 0, 299, {}));
  EXPECT_EQ(meter.Model().size(), 1u);
  // Index -1 replaces no node; the pointer at column 199.6 ends the track at column 199, giving
  // 200 samples.
  const auto result = meter.Measure(anchor, ProspectiveNode{199.6, -0.15, -1}, signal, 0, 299, {});
  ASSERT_TRUE(result);
  EXPECT_EQ(meter.Model().size(), 200u);
  EXPECT_LT(result->relativeError, 1e-20);
  EXPECT_EQ(anchor.Count(), 1);  // the pointer is only prospective
}

TEST(PhaseMeter, ADraggedNodeIsReplacedByThePointerAsItsReleaseWouldPlaceIt) {
  const AnalyticSignalClass signal = ComplexExponential(300, 0.2);
  RidgeLine line;
  line.Add(0, 0.2);
  line.Add(100, 0.35);  // off the component
  line.Add(250, 0.2);
  PhaseMeter meter;
  const auto off = meter.Measure(line, std::nullopt, signal, 0, 299, {});
  ASSERT_TRUE(off);
  EXPECT_GT(off->relativeError, 0.1);
  // Dragged back onto the component, and held between its neighbours.
  const auto on = meter.Measure(line, ProspectiveNode{400, 0.2, 1}, signal, 0, 299, {});
  ASSERT_TRUE(on);
  EXPECT_LT(on->relativeError, 1e-20);
  EXPECT_EQ(meter.Model().size(), 251u);
  // Measure leaves the line itself unchanged.
  EXPECT_EQ(line.Node(1).value, 0.35);
  // Dragging the last node left shortens the track to the pointer.
  ASSERT_TRUE(meter.Measure(line, ProspectiveNode{180.2, 0.2, 2}, signal, 0, 299, {}));
  EXPECT_EQ(meter.Model().size(), 181u);
}

TEST(PhaseMeter, TheModelEndsWithTheSelectionWhenTheLineReachesFurther) {
  const AnalyticSignalClass signal = ComplexExponential(1000, 0.1);
  PhaseMeter meter;
  // Track columns count from sample 500, so column 700 would be sample 1200; the model stops at
  // sample 799, after 300 samples.
  const auto result = meter.Measure(FlatLine(0.1, 700), std::nullopt, signal, 500, 799, {});
  ASSERT_TRUE(result);
  EXPECT_EQ(meter.Model().size(), 300u);
  EXPECT_LT(result->relativeError, 1e-20);
  // An empty selection leaves nothing to fit.
  const auto none = meter.Measure(FlatLine(0.1, 700), std::nullopt, signal, 500, 499, {1, true, 1.25});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->signalIsZero);
  EXPECT_TRUE(meter.Model().empty());
}

TEST(PhaseMeterFaults, AnAllZeroStretchGivesAZeroModelAndADefinedResultNotNaN) {
  // Zeros in the middle of a signal that is not zero elsewhere.
  const AnalyticSignalClass signal =
      MakeSignal(600, [](int k) { return k >= 200 && k < 400 ? std::complex<double>{} : std::polar(1.0, 0.3 * k); });
  PhaseMeter meter;
  for (const bool autoPhase : {true, false}) {
    // Samples 220 .. 370 lie wholly inside the zero stretch 200 .. 399, though the signal
    // elsewhere is not zero.
    const auto result = meter.Measure(FlatLine(0.1, 150), std::nullopt, signal, 220, 379, {5, autoPhase, 4.0});
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->signalIsZero);
    EXPECT_EQ(result->relativeError, 0.0);
    // 4.0 exceeds pi, so it wraps to 4 - 2 pi, about -2.28, with AutoPhase on or off.
    EXPECT_NEAR(result->phase, 4.0 - 2 * pi, 1e-15);  // the initial phase, wrapped
    ASSERT_EQ(meter.Model().size(), 151u);
    for (const std::complex<double>& y : meter.Model()) EXPECT_EQ(y, std::complex<double>{});
  }
}

TEST(PhaseMeterFaults, AModelValueOfZeroIsLeftZeroAndTinyOnesTakeTheSignalsModulus) {
  EXPECT_EQ(ToModulus({0.0, 0.0}, 3.0), std::complex<double>{});
  EXPECT_EQ(ToModulus({-0.0, 0.0}, 3.0), std::complex<double>{});
  // Infinite or NaN parts also give zero rather than spreading into the result.
  EXPECT_EQ(ToModulus({std::numeric_limits<double>::infinity(), 1.0}, 3.0), std::complex<double>{});
  EXPECT_EQ(ToModulus({1.0, std::numeric_limits<double>::quiet_NaN()}, 3.0), std::complex<double>{});
  // The direction is kept and the length set to the second argument: |3 - 4i| = 5, scaled to 10
  // gives 6 - 8i.
  const std::complex<double> scaled = ToModulus({3.0, -4.0}, 10.0);
  EXPECT_NEAR(scaled.real(), 6.0, 1e-15);
  EXPECT_NEAR(scaled.imag(), -8.0, 1e-15);
  // The smallest subnormal, whose reciprocal would overflow.
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Direction (1, 1) at length 2 is (sqrt 2, sqrt 2); the check shows the tiny input is scaled
  // without overflow.
  const std::complex<double> fromTiny = ToModulus({tiny, tiny}, 2.0);
  EXPECT_NEAR(fromTiny.real(), std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(fromTiny.imag(), std::sqrt(2.0), 1e-15);
}

TEST(PhaseMeterFaults, ASignalTheHarmonicsCannotSeeGivesFiniteResults) {
  // x = exp(2 i psi) along a track at 0.25 is orthogonal to the constant and
  // the fundamental: the fitted model is (nearly) 0 everywhere.
  const AnalyticSignalClass signal = ComplexExponential(400, 0.5);
  PhaseMeter meter;
  // With the track at 0.25, the second harmonic 2 psi equals the signal's own phase at 0.5, which
  // a one-mode fit leaves out.
  const auto result = meter.Measure(FlatLine(0.25, 399), std::nullopt, signal, 0, 399, {1, true, 0.0});
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->signalIsZero);
  EXPECT_TRUE(std::isfinite(result->relativeError));
  EXPECT_TRUE(std::isfinite(result->phase));
  EXPECT_TRUE(AllFinite(meter.Model()));
}

TEST(PhaseMeterFaults, ATrackWhoseHarmonicsCoincideGivesFiniteResults) {
  // At frequency 0 every harmonic is the constant: a singular system.
  const AnalyticSignalClass signal = MakeSignal(100, [](int k) { return std::complex<double>{1.0 + 0.01 * k, 0.5}; });
  PhaseMeter meter;
  // Five modes at frequency 0 give five identical constant columns.
  const auto result = meter.Measure(FlatLine(0.0, 99), std::nullopt, signal, 0, 99, {5, true, 0.0});
  ASSERT_TRUE(result);
  EXPECT_TRUE(std::isfinite(result->relativeError));
  EXPECT_TRUE(std::isfinite(result->phase));
  EXPECT_TRUE(AllFinite(meter.Model()));
}

}  // namespace
}  // namespace vorenta
