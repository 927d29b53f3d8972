/*
 * Tests the modified Prony run, which fits exponentials by solving a linear system in
 * ExtendedComplex and writes components, curve and report to the shared result model. Recovery
 * cases check that a noiseless undamped sum comes back to rounding, with its lines on exact bins.
 * A direct test checks BuildModifiedPronySystem and ModifiedPronyPolynomial against the known
 * polynomial of two tones. Further cases pin the order clamp, an overfitted noisy fit, and the
 * all-zero failure that leaves the curve alone.
 */
#include "spectrum/prony_modified.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "core/error.h"
#include "core/signal_store.h"
#include "spectrum/result_model.h"
#include "damped_test_signals.h"
#include "spectrum_test_signals.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

using test::DampedExponential;
using test::DampedExponentials;
using test::LoadSignal;
using test::NearestEntry;
using test::RecoveryCase;
using test::WholeSelection;

class PronyModifiedTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetResultModel(); }
};

class PronyModifiedRecovery : public PronyModifiedTest, public ::testing::WithParamInterface<RecoveryCase> {};

// The fixed backward equation holds exactly for undamped exponentials, so a
// noiseless sum of 2q of them is recovered to rounding.
TEST_P(PronyModifiedRecovery, ReturnsTheExponentialsOfANoiselessUndampedSum) {
  const RecoveryCase& c = GetParam();
  LoadSignal(DampedExponentials(c.length, c.parts));
  // Each case has an even number of parts, so requesting that count yields exactly that many
  // components, since the count is 2 * floor(parameter / 2).
  const int count = static_cast<int>(c.parts.size());
  const SpectrumRunReport report = RunPronyModified(WholeSelection(count));
  ASSERT_TRUE(report.Computed);
  EXPECT_EQ(ResultKind, result_kind::kPronyModified);
  ASSERT_EQ(ComponentCount, count);
  // Every case is undamped: the table's damping must be 0.
  test::ExpectTableHolds(c.parts, 1e-9);
  EXPECT_LT(*report.RelativeError, 1e-18);

  // Two-sided spectrum of undamped tones on exact bins: lines at their
  // relative levels, the floor between them.
  const auto strongest = std::max_element(c.parts.begin(), c.parts.end(),
                                          [](const auto& a, const auto& b) { return a.amplitude < b.amplitude; });
  for (const DampedExponential& part : c.parts) {
    // Adding kSpectrumBins before rounding keeps negative frequencies positive: -0.23 gives 7700,
    // and 0.1 gives 11000 % 10000 = 1000.
    const int bin = static_cast<int>(std::lround(part.frequency * kSpectrumBins + kSpectrumBins)) % kSpectrumBins;
    // In FourTones, the 0.7 line sits at 20*log10(0.7/1.5), about -6.6 dB.
    EXPECT_NEAR(SpectrumDb[bin], 20 * std::log10(part.amplitude / strongest->amplitude), 1e-6) << "f " << part.frequency;
    // Five bins away there is no leakage; the bin holds exactly the -100 dB floor.
    EXPECT_EQ(SpectrumDb[(bin + 5) % kSpectrumBins], -100.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PronyModifiedRecovery,
    ::testing::Values(RecoveryCase{"FourTones",
                                   60,
                                   {{1.5, 0.1, 0.3, 0.0},
                                    {0.7, -0.23, -1.0, 0.0},
                                    {0.4, 0.37, 2.5, 0.0},
                                    {0.9, -0.41, 0.0, 0.0}}},
                      RecoveryCase{"RealCosine", 30, {{1.0, 0.15, 0.7, 0.0}, {1.0, -0.15, -0.7, 0.0}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PronyModifiedTest, SystemIsSolvedByTheTruePolynomialOfUndampedData) {
  // Two undamped tones over 24 samples; parameter 1 in the build call gives the 2-by-2 system.
  const std::vector<DampedExponential> parts{{1.0, 0.12, 0.4, 0.0}, {0.6, -0.31, 1.1, 0.0}};
  const std::vector<std::complex<double>> samples = DampedExponentials(24, parts);
  std::vector<ExtendedComplex> x(samples.begin(), samples.end());
  // (z - z0)(z - z1) = z^2 + c1 z + c2, scaled so that the centre coefficient is 1.
  const ExtendedComplex z0 = std::polar(1.0L, 2 * std::numbers::pi_v<long double> * 0.12L);
  const ExtendedComplex z1 = std::polar(1.0L, 2 * std::numbers::pi_v<long double> * -0.31L);
  // With centre = -(z0 + z1), dividing z^2 + c1 z + c2 by it gives 1/centre, 1 and z0*z1/centre;
  // only the outer two are unknowns.
  const ExtendedComplex centre = -(z0 + z1);
  const std::vector<ExtendedComplex> unknowns{1.0L / centre, z0 * z1 / centre};

  ExtendedSystem system(2);
  BuildModifiedPronySystem(x.data(), static_cast<std::int64_t>(x.size()), 1, system);
  for (int r = 0; r < 2; ++r) {
    // Row r of A u - b, which must vanish to 1e-12 when u holds the true coefficients.
    ExtendedComplex residual = -system.Rhs()[r];
    for (int c = 0; c < 2; ++c) residual += system.At(r, c) * unknowns[c];
    EXPECT_LT(std::abs(residual), 1e-12L) << "row " << r;
  }
  // The polynomial puts the fixed 1 between the two unknowns, giving three coefficients for the
  // two roots.
  const std::vector<ExtendedComplex> polynomial = ModifiedPronyPolynomial(unknowns);
  ASSERT_EQ(polynomial.size(), 3u);
  EXPECT_EQ(polynomial[1], ExtendedComplex(1.0L, 0.0L));
  EXPECT_EQ(polynomial[0], unknowns[0]);
  EXPECT_EQ(polynomial[2], unknowns[1]);
}

// The expected clamp for one selection length and one requested parameter.
struct ClampCase {
  int length;
  int requested;
  int used;            // the parameter reported back
  int componentCount;  // 2 * floor(used / 2)
};

void PrintTo(const ClampCase& c, std::ostream* out) { *out << "length " << c.length << " requested " << c.requested; }

class PronyModifiedClamp : public PronyModifiedTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(PronyModifiedClamp, LimitsTheParameterAndComputesAnEvenCount) {
  const ClampCase& c = GetParam();
  // Seeded per case, so each case sees the same Gaussian samples on every run.
  std::mt19937 generator(static_cast<unsigned>(c.length * 31 + c.requested));
  std::normal_distribution<double> gauss;
  std::vector<std::complex<double>> x(c.length);
  for (auto& v : x) v = {gauss(generator), gauss(generator)};
  LoadSignal(x);
  const SpectrumRunReport report = RunPronyModified(WholeSelection(c.requested));
  EXPECT_EQ(report.MainParameterUsed, c.used);
  EXPECT_EQ(ComponentCount, c.componentCount);
  // The result counts as computed only when at least one pair was fitted: with 40 samples,
  // parameter 1 is reported as used 1 but gives no components.
  EXPECT_EQ(report.Computed, c.componentCount > 0);
  // Whatever is fitted to pure noise must still be finite.
  for (int i = 0; i < ComponentCount; ++i) {
    EXPECT_TRUE(std::isfinite(ComponentTable.Frequency[i]) && std::isfinite(ComponentTable.Amplitude[i]) &&
                std::isfinite(ComponentTable.Damping[i]));
  }
}

// With 10 samples, 9 is cut to 6; with 40 samples, 5 is kept but only 4 components are fitted; 1
// and 0 give nothing, and -3 is raised to 0. Lengths 1 to 4 with 5 requested give used 0, 1, 2 and
// 2.
INSTANTIATE_TEST_SUITE_P(Table, PronyModifiedClamp,
                         ::testing::Values(ClampCase{10, 9, 6, 6}, ClampCase{40, 5, 5, 4}, ClampCase{40, 1, 1, 0},
                                           ClampCase{40, 0, 0, 0}, ClampCase{40, -3, 0, 0}, ClampCase{1, 5, 0, 0},
                                           ClampCase{2, 5, 1, 0}, ClampCase{3, 5, 2, 2}, ClampCase{4, 5, 2, 2}),
                         test::PrintedCaseName{});

TEST_F(PronyModifiedTest, OrderStaysWithinTheRootFinder) {
  // Arguments are the requested order and the selection length, as (9, 10) -> 6 matches the clamp
  // table; large requests stop at kLargestPronyOrder.
  EXPECT_EQ(PronyModifiedOrder(5000, 100000), kLargestPronyOrder);
  EXPECT_EQ(PronyModifiedOrder(1000, 1500), kLargestPronyOrder);
  EXPECT_EQ(PronyModifiedOrder(9, 10), 6);
}

// Twenty components for two strong exponentials, weak ones and noise: the
// surplus roots lie far off the unit circle, and their growth over 10000
// samples must not overflow the fit.
TEST_F(PronyModifiedTest, OverfittedNoisySelectionKeepsItsStrongComponents) {
  std::vector<test::Exponential> parts{{1.0, 0.1234, 0.3}, {0.8, -0.2345, -1.2}};
  // Six weak tones of amplitude 0.01 at -0.45, -0.30, -0.15, 0, 0.15 and 0.30.
  for (int k = 0; k < 6; ++k) parts.push_back({0.01, -0.45 + 0.15 * k, 0.5 * k});
  LoadSignal(test::ComplexExponentials(10000, parts, 0.001, 77));
  // Twenty components for eight tones forces surplus roots.
  const SpectrumRunReport report = RunPronyModified(WholeSelection(20));
  ASSERT_TRUE(report.Computed);
  // The fixed backward equation biases an overfitted model: percent level.
  EXPECT_LT(*report.RelativeError, 1e-2);
  for (const test::Exponential& strong : {parts[0], parts[1]}) {
    // Table rows come in no fixed order, so each strong tone is matched to the row nearest it in
    // frequency.
    const int i = NearestEntry(strong.frequency);
    EXPECT_NEAR(ComponentTable.Frequency[i], strong.frequency, 1e-5);
    EXPECT_NEAR(ComponentTable.Amplitude[i], strong.amplitude, 0.05 * strong.amplitude);
  }
}

TEST_F(PronyModifiedTest, AllZeroSelectionFailsWithTheMessage) {
  LoadSignal(std::vector<std::complex<double>>(30));
  // Marks the curve; a failed solve must leave it as it was.
  SpectrumDb.fill(-7.0);
  try {
    RunPronyModified(WholeSelection(4));
    ADD_FAILURE() << "no error";
  } catch (const VorentaError& error) {
    EXPECT_STREQ(error.what(), "Systems of Linear Equations problem solving");
  }
  EXPECT_EQ(SpectrumDb[123], -7.0);
}

}  // namespace
}  // namespace vorenta
