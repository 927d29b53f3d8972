/*
 * Exercises the bounded quasi-Newton minimiser through two entry points. BoundedQuasiNewton
 * manages its own workspace and returns f; QuasiNewtonDriver takes caller workspace, a bound kind
 * and a failure code in and out. Every objective increments the shared objectiveCalls counter,
 * which runs reset and tests check against budgets of about 400 calls per variable. The cases
 * cover bound handling and the per-variable states left in the integer workspace, classic
 * functions, noise, NaN and exceptions from the objective, argument checks, workspace reuse and
 * refused reentry. Some objectives read globals (nanFromCall, twoTone) that the test sets before
 * each run.
 */
#include "numeric/quasi_newton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "numeric/failure.h"
#include "numeric/fp_guard.h"
#include "tests/numeric/minimiser_test_functions.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

using testing::objectiveCalls;

// (x1 - 1)^2 + (x2 - 2)^2.
void OffsetBowl(int, const double* x, double* f) {
  // Counting here lets each test bound the evaluations; the minimum f = 0 lies at (1, 2).
  ++objectiveCalls;
  *f = (x[0] - 1.0) * (x[0] - 1.0) + (x[1] - 2.0) * (x[1] - 2.0);
}

// Runs the driver with its own workspace.
struct DriverRun {
  // Sizes both workspaces with the length functions for n, resets the counter and runs the driver
  // with per-variable bounds; it returns the failure code and keeps f and the states.
  int Minimise(std::vector<double>& x, const std::vector<double>& bl, const std::vector<double>& bu,
               ObjectiveFunction objective, int failureOnEntry = 1) {
    const int n = static_cast<int>(x.size());
    std::vector<double> w(static_cast<size_t>(QuasiNewtonRealWorkspaceLength(n)));
    std::vector<int> iw(static_cast<size_t>(QuasiNewtonIntegerWorkspaceLength(n)));
    objectiveCalls = 0;
    int failure = failureOnEntry;
    QuasiNewtonDriver(n, BoundKind::kPerVariable, bl.data(), bu.data(), x.data(), f, objective,
                      iw.data(), static_cast<int>(iw.size()), w.data(), static_cast<int>(w.size()),
                      failure);
    // The first n integer workspace entries are read as per-variable states, which tests compare
    // with −1 and −3.
    states.assign(iw.begin(), iw.begin() + n);
    return failure;
  }
  double f = 0.0;
  std::vector<int> states;
};

TEST(QuasiNewton, BowlInsideWideBounds) {
  std::vector<double> x{0.0, 0.0};
  const std::vector<double> bl{-10.0, -10.0}, bu{10.0, 10.0};
  objectiveCalls = 0;
  const double f = BoundedQuasiNewton(2, x.data(), bl.data(), bu.data(), OffsetBowl);
  // Since f is the sum of squared errors, f below 1e-8 already forces each coordinate within 1e-4
  // of the minimum.
  EXPECT_LT(f, 1e-8);
  EXPECT_NEAR(x[0], 1.0, 1e-4);
  EXPECT_NEAR(x[1], 2.0, 1e-4);
  // 800 is 400 calls per variable times two.
  EXPECT_LE(objectiveCalls, 800);
}

TEST(QuasiNewton, BowlWithActiveUpperBoundFixesTheVariable) {
  DriverRun run;
  std::vector<double> x{0.0, 0.0};
  const int failure = run.Minimise(x, {-10.0, -10.0}, {0.5, 10.0}, OffsetBowl);
  EXPECT_EQ(failure, kQuasiNewtonConverged);
  // Exact equality: x1 must land exactly on its bound, giving f = (0.5 − 1)² = 0.25.
  EXPECT_EQ(x[0], 0.5);
  EXPECT_NEAR(x[1], 2.0, 1e-4);
  EXPECT_NEAR(run.f, 0.25, 1e-8);
  EXPECT_EQ(run.states[0], -1);  // fixed at its upper bound
  EXPECT_LE(objectiveCalls, 800);
}

TEST(QuasiNewton, StartOutsideTheBoundsIsMovedOntoThem) {
  // x1 starts beyond its upper bound 0.5, x2 below its lower bound 3.
  DriverRun run;
  std::vector<double> x{4.0, -1.0};
  // The projected start (0.5, 3) is already optimal, since the minimum (1, 2) breaks both bounds:
  // f = 0.5² + 1² = 1.25.
  const int failure = run.Minimise(x, {-10.0, 3.0}, {0.5, 10.0}, OffsetBowl);
  EXPECT_EQ(failure, kQuasiNewtonConverged);
  EXPECT_EQ(x[0], 0.5);
  EXPECT_EQ(x[1], 3.0);
  EXPECT_NEAR(run.f, 1.25, 1e-12);
}

TEST(QuasiNewton, VariableLeavesABoundWhenItsMultiplierSaysSo) {
  // Start on the lower bound of x1 = -1, but the minimum x1 = 1 is inside.
  DriverRun run;
  std::vector<double> x{-1.0, 0.0};
  // At x1 = −1 the derivative 2(x1 − 1) = −4 points into the interior, so the variable must leave
  // its bound.
  const int failure = run.Minimise(x, {-1.0, -10.0}, {10.0, 10.0}, OffsetBowl);
  EXPECT_EQ(failure, kQuasiNewtonConverged);
  EXPECT_NEAR(x[0], 1.0, 1e-4);
  EXPECT_NEAR(x[1], 2.0, 1e-4);
}

TEST(QuasiNewton, EqualBoundsFixTheVariable) {
  DriverRun run;
  std::vector<double> x{0.0, 0.0};
  // Only the final position and state are checked here, not the failure code.
  run.Minimise(x, {-3.0, -10.0}, {-3.0, 10.0}, OffsetBowl);
  EXPECT_EQ(x[0], -3.0);
  EXPECT_NEAR(x[1], 2.0, 1e-4);
  EXPECT_EQ(run.states[0], -3);
}

struct ClassicProblem {
  const char* name;
  ObjectiveFunction objective;
  std::vector<double> start, lower, upper, minimum;
  double fMinimum;
  double xTolerance;
  bool mayUseAllCalls;  // a singular Hessian at the minimum makes progress linear
};

void PrintTo(const ClassicProblem& c, std::ostream* out) { *out << c.name; }

class QuasiNewtonClassic : public ::testing::TestWithParam<ClassicProblem> {};

TEST_P(QuasiNewtonClassic, ReachesTheKnownMinimum) {
  const ClassicProblem& p = GetParam();
  // The problem size comes from the start vector; for n = 4 the call bound below is 1632.
  const int n = static_cast<int>(p.start.size());
  DriverRun run;
  std::vector<double> x = p.start;
  const int failure = run.Minimise(x, p.lower, p.upper, p.objective);
  // Function-value-only methods may stop just short of certainty (5..8).
  EXPECT_TRUE(failure == kQuasiNewtonConverged ||
              (failure >= kQuasiNewtonProbableMinimum && failure <= kQuasiNewtonDoubtfulMinimum) ||
              (p.mayUseAllCalls && failure == kQuasiNewtonCallLimit))
      << failure;
  EXPECT_LE(objectiveCalls, 400 * n + 8 * n);  // one iteration may overrun the limit
  // f is checked to an absolute 1e-6, while x uses each problem's own tolerance.
  EXPECT_NEAR(run.f, p.fMinimum, 1e-6);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], p.minimum[i], p.xTolerance) << "x" << i;
}

// These bounds lie well away from every listed minimum except the explicit 0.5 bound.
const std::vector<double> kWide2{-10.0, -10.0}, kWideUpper2{10.0, 10.0};
const std::vector<double> kWide4{-10.0, -10.0, -10.0, -10.0}, kWideUpper4{10.0, 10.0, 10.0, 10.0};

INSTANTIATE_TEST_SUITE_P(
    Functions, QuasiNewtonClassic,
    ::testing::Values(ClassicProblem{"Rosenbrock2",
                                     testing::Rosenbrock,
                                     {-1.2, 1.0},
                                     kWide2,
                                     kWideUpper2,
                                     {1.0, 1.0},
                                     0.0,
                                     1e-3,
                                     false},
                      ClassicProblem{"Rosenbrock4",
                                     testing::Rosenbrock,
                                     {-1.2, 1.0, -1.2, 1.0},
                                     kWide4,
                                     kWideUpper4,
                                     {1.0, 1.0, 1.0, 1.0},
                                     0.0,
                                     2e-3,
                                     false},
                      ClassicProblem{"PowellSingular",
                                     testing::PowellSingular,
                                     {3.0, -1.0, 0.0, 1.0},
                                     kWide4,
                                     kWideUpper4,
                                     {0.0, 0.0, 0.0, 0.0},
                                     0.0,
                                     0.01,
                                     true},
                      // Unconstrained minimum (1, 1) cut off by x2 <= 0.5: on the bound the
                      // minimum of 100 (0.5 - x1^2)^2 + (1 - x1)^2 (by Newton's method on
                      // its derivative) is at x1 = 0.70855950376.
                      ClassicProblem{"RosenbrockOnABound",
                                     testing::Rosenbrock,
                                     {-1.2, 0.0},
                                     kWide2,
                                     {10.0, 0.5},
                                     {0.7085595037613498, 0.5},
                                     0.08536051101672501,
                                     1e-4,
                                     false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(QuasiNewton, RecoversTwoFrequenciesFromNearbyStart) {
  // The start lies 0.01 from the frequencies 0.7 and −1.3 given to Synthesise. The bounds ±2π come
  // from 2·acos(−1).
  testing::twoTone.Synthesise(200, 0.7, -1.3, {1.0, 0.5}, {0.6, -0.2});
  std::vector<double> x{0.69, -1.31};
  const double tau = 2.0 * std::acos(-1.0);
  const std::vector<double> bl{-tau, -tau}, bu{tau, tau};
  objectiveCalls = 0;
  const double f = BoundedQuasiNewton(2, x.data(), bl.data(), bu.data(), testing::TwoToneObjective);
  EXPECT_LT(f, 1e-10);
  EXPECT_LE(objectiveCalls, 800 + 16);
  EXPECT_NEAR(x[0], 0.7, 1e-6);
  EXPECT_NEAR(x[1], -1.3, 1e-6);
}

// The bowl plus deterministic noise of relative size 1e-9: finite
// differences become unreliable near the minimum.
void NoisyBowl(int n, const double* x, double* f) {
  OffsetBowl(n, x, f);
  // The large multipliers flip the phase over distances of order 1e-4 in x, so near the minimum
  // nearby values differ mostly by the noise term.
  const double phase = std::sin(12345.678 * x[0] + 98765.4321 * x[1]);
  *f += 1e-9 * (1.0 + *f) * phase;
}

TEST(QuasiNewton, NoisyObjectiveStillEndsNearTheMinimum) {
  DriverRun run;
  std::vector<double> x{0.0, 0.0};
  const int failure = run.Minimise(x, {-10.0, -10.0}, {10.0, 10.0}, NoisyBowl);
  // Unlike the smooth problems, kQuasiNewtonNoLowerPoint is also accepted, but x must still end
  // within 1e-3 of (1, 2).
  EXPECT_TRUE(failure == kQuasiNewtonConverged || failure == kQuasiNewtonNoLowerPoint ||
              (failure >= kQuasiNewtonProbableMinimum && failure <= kQuasiNewtonDoubtfulMinimum))
      << failure;
  EXPECT_LE(objectiveCalls, 800 + 24);
  EXPECT_NEAR(x[0], 1.0, 1e-3);
  EXPECT_NEAR(x[1], 2.0, 1e-3);
}

TEST(QuasiNewton, RaisesNoFloatingPointFaultOnAWellBehavedProblem) {
  // Callers detect faults by the flags, so the driver must not raise any.
  std::vector<double> x{-1.2, 1.0};
  const std::vector<double> bl{-10.0, -10.0}, bu{10.0, 10.0};
  // The guard spans the whole run and is queried only after it.
  const FloatingPointGuard guard;
  BoundedQuasiNewton(2, x.data(), bl.data(), bu.data(), testing::Rosenbrock);
  EXPECT_FALSE(guard.Faulted());
}

// Runs with the same n must leave the allocation count unchanged, while n = 2 must allocate once
// more and report size 2. The length-3 bound vectors are reused for n = 2.
TEST(QuasiNewton, WorkspaceIsReusedForTheSameSizeAndReallocatedForAnother) {
  std::vector<double> x3{0.0, 0.0, 0.0}, b3l(3, -10.0), b3u(3, 10.0);
  BoundedQuasiNewton(3, x3.data(), b3l.data(), b3u.data(), testing::ShiftedParabola);
  EXPECT_EQ(BoundedQuasiNewtonWorkspaceSize(), 3);
  const int afterFirst = BoundedQuasiNewtonAllocationCount();
  x3 = {1.0, 1.0, 1.0};
  BoundedQuasiNewton(3, x3.data(), b3l.data(), b3u.data(), testing::ShiftedParabola);
  EXPECT_EQ(BoundedQuasiNewtonAllocationCount(), afterFirst);
  std::vector<double> x2{0.0, 0.0};
  const double f =
      BoundedQuasiNewton(2, x2.data(), b3l.data(), b3u.data(), testing::ShiftedParabola);
  EXPECT_EQ(BoundedQuasiNewtonWorkspaceSize(), 2);
  EXPECT_EQ(BoundedQuasiNewtonAllocationCount(), afterFirst + 1);
  EXPECT_LT(f, 1e-8);
  EXPECT_NEAR(x2[1], 3.0, 1e-4);
}

// Each case breaks one argument: n = 0, bound kind 4 or −1, a real or integer workspace one short,
// or an upper bound below the lower bound 0.
struct BadDriverArguments {
  int n;
  int kind;
  int realShortfall;
  int integerShortfall;
  double upperOfFirst;  // below the lower bound 0 makes bl > bu
};

void PrintTo(const BadDriverArguments& c, std::ostream* out) {
  *out << "n " << c.n << " kind " << c.kind << " short " << c.realShortfall << " " << c.integerShortfall << " upper "
       << test::ShortestText(c.upperOfFirst);
}

class QuasiNewtonBadArguments : public ::testing::TestWithParam<BadDriverArguments> {};

TEST_P(QuasiNewtonBadArguments, FailBeforeEvaluating) {
  const BadDriverArguments& c = GetParam();
  std::vector<double> x(3, 0.5), bl(3, 0.0), bu(3, 1.0);
  bu[0] = c.upperOfFirst;
  std::vector<double> w(100);
  std::vector<int> iw(10);
  // Lengths are computed for max(n, 1) so the n = 0 case fails only on n; the passed lengths, not
  // the vector sizes, carry the shortfall.
  const int lw = QuasiNewtonRealWorkspaceLength(std::max(c.n, 1)) - c.realShortfall;
  const int liw = QuasiNewtonIntegerWorkspaceLength(std::max(c.n, 1)) - c.integerShortfall;
  objectiveCalls = 0;
  int failure = 0;
  double f = 7.0;
  QuasiNewtonDriver(c.n, static_cast<BoundKind>(c.kind), bl.data(), bu.data(), x.data(), f,
                    testing::ShiftedParabola, iw.data(), liw, w.data(), lw, failure);
  // failure starts at 0 and f at 7, so these checks show the code was set and nothing was
  // evaluated or moved.
  EXPECT_EQ(failure, kQuasiNewtonBadArguments);
  EXPECT_EQ(objectiveCalls, 0);
  EXPECT_EQ(x[0], 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuasiNewtonBadArguments,
    ::testing::Values(BadDriverArguments{0, 0, 0, 0, 1.0}, BadDriverArguments{3, 4, 0, 0, 1.0},
                      BadDriverArguments{3, -1, 0, 0, 1.0}, BadDriverArguments{3, 0, 1, 0, 1.0},
                      BadDriverArguments{3, 0, 0, 1, 1.0}, BadDriverArguments{3, 0, 0, 0, -1.0}),
                         test::PrintedCaseName{});

// kUnbounded and kNonNegative must reach (1, 2). kCommon applies the single pair [1.5, 1.8] to
// both variables, so x1 is held at 1.5 and x2 at 1.8. The bounds are passed as pointers to single
// doubles.
TEST(QuasiNewton, OtherBoundKinds) {
  std::vector<double> w(static_cast<size_t>(QuasiNewtonRealWorkspaceLength(2)));
  std::vector<int> iw(static_cast<size_t>(QuasiNewtonIntegerWorkspaceLength(2)));
  struct Case {
    BoundKind kind;
    double bl, bu, x1, x2;
  };
  for (const Case& c :
       {Case{BoundKind::kUnbounded, 0, 0, 1.0, 2.0}, Case{BoundKind::kCommon, 1.5, 1.8, 1.5, 1.8},
        Case{BoundKind::kNonNegative, 0, 0, 1.0, 2.0}}) {
    std::vector<double> x{-0.5, -0.5};
    double f = 0.0;
    int failure = 0;
    QuasiNewtonDriver(2, c.kind, &c.bl, &c.bu, x.data(), f, OffsetBowl, iw.data(), 4, w.data(),
                      static_cast<int>(w.size()), failure);
    EXPECT_NEAR(x[0], c.x1, 1e-4) << static_cast<int>(c.kind);
    EXPECT_NEAR(x[1], c.x2, 1e-4) << static_cast<int>(c.kind);
  }
}

TEST(QuasiNewton, CallLimitEndsWithCodeTwo) {
  // A valley a million times steeper than wide needs more than 400·n calls.
  DriverRun run;
  std::vector<double> x{-1.2, 1.0};
  auto valley = [](int, const double* v, double* f) {
    ++objectiveCalls;
    // At the start a = 1 − 1.44 = −0.44.
    const double a = v[1] - v[0] * v[0];
    *f = 1e6 * a * a + (1.0 - v[0]) * (1.0 - v[0]);
  };
  EXPECT_EQ(run.Minimise(x, {-10.0, -10.0}, {10.0, 10.0}, valley), kQuasiNewtonCallLimit);
  EXPECT_GT(objectiveCalls, 800);
  EXPECT_LE(objectiveCalls, 800 + 2 * 2 + 20);  // the last iteration's gradient and search
  double atX = 0.0;
  valley(2, x.data(), &atX);
  EXPECT_EQ(atX, run.f);                            // x and f always form an evaluated pair
  EXPECT_LT(run.f, 1e6 * 0.44 * 0.44 + 2.2 * 2.2);  // below the start value
}

// With calls counted in OffsetBowl first, the objective returns NaN from call number nanFromCall
// onward.
int nanFromCall = 0;
void BowlTurningNan(int n, const double* x, double* f) {
  OffsetBowl(n, x, f);
  if (objectiveCalls >= nanFromCall) *f = std::numeric_limits<double>::quiet_NaN();
}

TEST(QuasiNewton, NanAtTheStartEndsWithoutAResult) {
  nanFromCall = 1;
  std::vector<double> x{0.0, 0.0};
  const std::vector<double> bl{-10.0, -10.0}, bu{10.0, 10.0};
  objectiveCalls = 0;
  // The first evaluation is already NaN: the wrapper must return LargestReal after one call and
  // leave x unchanged.
  EXPECT_EQ(BoundedQuasiNewton(2, x.data(), bl.data(), bu.data(), BowlTurningNan), LargestReal());
  EXPECT_EQ(objectiveCalls, 1);
  EXPECT_EQ(x[0], 0.0);
}

TEST(QuasiNewton, NanLaterKeepsTheLastAcceptedPoint) {
  // Calls 1 to 11 are finite and the 12th is NaN. The driver must stop at exactly 12 calls with f
  // equal to the objective at the returned x.
  nanFromCall = 12;
  DriverRun run;
  std::vector<double> x{0.0, 0.0};
  EXPECT_EQ(run.Minimise(x, {-10.0, -10.0}, {10.0, 10.0}, BowlTurningNan), kQuasiNewtonNotFinite);
  EXPECT_EQ(objectiveCalls, 12);
  ASSERT_TRUE(std::isfinite(run.f));
  EXPECT_EQ(run.f, (x[0] - 1) * (x[0] - 1) + (x[1] - 2) * (x[1] - 2));
}

void ThrowingObjective(int n, const double* x, double* f) {
  OffsetBowl(n, x, f);
  // The counter is incremented before the check, so the 9th evaluation throws.
  if (objectiveCalls == 9) throw std::runtime_error("objective failed");
}

TEST(QuasiNewton, ObjectiveExceptionPassesThroughAndTheWrapperStaysUsable) {
  std::vector<double> x{0.0, 0.0};
  const std::vector<double> bl{-10.0, -10.0}, bu{10.0, 10.0};
  objectiveCalls = 0;
  EXPECT_THROW(BoundedQuasiNewton(2, x.data(), bl.data(), bu.data(), ThrowingObjective),
               std::runtime_error);
  // x is reset because the aborted run may have moved it; the second run shows the wrapper is
  // still usable.
  x = {0.0, 0.0};
  EXPECT_LT(BoundedQuasiNewton(2, x.data(), bl.data(), bu.data(), OffsetBowl), 1e-8);
}

void ReenteringObjective(int n, const double* x, double* f) {
  // The objective calls BoundedQuasiNewton itself, which the outer call must answer with
  // std::logic_error.
  std::vector<double> y(x, x + n), bl(n, -1.0), bu(n, 1.0);
  *f = BoundedQuasiNewton(n, y.data(), bl.data(), bu.data(), OffsetBowl);
}

TEST(QuasiNewton, ReentryFromTheObjectiveIsRefused) {
  std::vector<double> x{0.0, 0.0};
  const std::vector<double> bl{-10.0, -10.0}, bu{10.0, 10.0};
  EXPECT_THROW(BoundedQuasiNewton(2, x.data(), bl.data(), bu.data(), ReenteringObjective),
               std::logic_error);
  x = {0.0, 0.0};
  EXPECT_LT(BoundedQuasiNewton(2, x.data(), bl.data(), bu.data(), OffsetBowl), 1e-8);
}

}  // namespace
}  // namespace vorenta
