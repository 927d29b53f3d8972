/*
 * Tests the helpers in failure.h. ReportFailure must return the error number it is given. The
 * machine constants must be exact powers of two. SafeDivide must return a guarded quotient and set
 * its failure flag. TransferSign must give the first argument's magnitude with the second's sign.
 */
#include "numeric/failure.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/case_names.h"

namespace vorenta {
namespace {

TEST(ReportFailure, ReturnsTheErrorNumberWhateverTheCallersCode) {
  // For each caller code 0, 1 and -1, the result equals the error number passed in.
  for (int entry : {0, 1, -1}) {
    EXPECT_EQ(ReportFailure(entry, 0, " C06ECF "), 0);
    EXPECT_EQ(ReportFailure(entry, 3, ""), 3);
  }
}

TEST(MachineConstants, AreThePowersOfTwoTheyStandFor) {
  EXPECT_EQ(MachineEpsilon(), std::ldexp(1.0, -52));
  // Both safe limits are 2 to the power of minus or plus 126, not the limits of double.
  EXPECT_EQ(SafeMinimum(), std::ldexp(1.0, -126));
  EXPECT_EQ(SafeMaximum(), std::ldexp(1.0, 126));
  EXPECT_EQ(LargestReal(), std::numeric_limits<double>::max());
}

struct DivideCase {
  double a, b, quotient;
  bool failed;
};

void PrintTo(const DivideCase& c, std::ostream* out) {
  *out << test::ShortestText(c.a) << " over " << test::ShortestText(c.b);
}

class SafeDivideCases : public ::testing::TestWithParam<DivideCase> {};

TEST_P(SafeDivideCases, GivesTheGuardedQuotientAndFlag) {
  const DivideCase& c = GetParam();
  // The flag starts as the opposite of the expected value, so the test fails if SafeDivide leaves
  // it unset.
  bool failed = !c.failed;
  EXPECT_EQ(SafeDivide(c.a, c.b, failed), c.quotient);
  EXPECT_EQ(failed, c.failed);
}

// 2^126, about 8.5e37, which the table expects in place of a larger quotient, with the sign of a
// over b. For example, 1e30 / 1e-10 = 1e40 gives kBig and sets the flag. A zero divisor also sets
// the flag: 0 / 0 gives 0, and -1 / 0 gives -kBig.
const double kBig = std::ldexp(1.0, 126);
INSTANTIATE_TEST_SUITE_P(Table, SafeDivideCases,
                         ::testing::Values(DivideCase{0, 0, 0, true}, DivideCase{0, 5, 0, false},
                                           DivideCase{-1, 0, -kBig, true}, DivideCase{1e-300, 2, 0, false},
                                           DivideCase{1e30, 1e-10, kBig, true}, DivideCase{-1e30, 1e-10, -kBig, true},
                                           DivideCase{1e30, -1e-10, -kBig, true}, DivideCase{6, 3, 2, false},
                                           DivideCase{3, 0.5, 6, false}),
                         test::PrintedCaseName{});

TEST(TransferSign, ReturnsZeroForZeroAndOtherwiseTheSignOfX) {
  // A zero second argument gives 0; otherwise the result has the first argument's magnitude and
  // the second's sign, so (-5, 2) gives 5.
  EXPECT_EQ(TransferSign(5, 0), 0.0);
  EXPECT_EQ(TransferSign(-5, 2), 5.0);
  EXPECT_EQ(TransferSign(5, -2), -5.0);
}

}  // namespace
}  // namespace vorenta
