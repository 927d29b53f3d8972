/*
 * Checks the power-of-two scaling chosen from the largest modulus of a set of values. A modulus in
 * [2^-8, 2^8) keeps exponent 0. Any other finite nonzero modulus gets the exponent e that puts
 * modulus times 2^e in [1, 2), while 0, infinity and NaN keep 0. Apply multiplies by 2^e and Undo
 * divides by it, changing only the binary exponent, so the tests expect a round trip to give back
 * the same value. ForSamples reads the samples through a count and an index function and uses the
 * largest complex modulus.
 */
#include "core/power_of_two_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace vorenta {
namespace {

struct ModulusCase {
  double largestModulus;
  int exponent;
};

class ForLargestModulusTest : public ::testing::TestWithParam<ModulusCase> {};

TEST_P(ForLargestModulusTest, BringsTheModulusToOneOrLeavesItAlone) {
  EXPECT_EQ(PowerOfTwoScaling::ForLargestModulus(GetParam().largestModulus).Exponent(), GetParam().exponent);
}

// Worked cases: 256 times 2^-8 is 1; 1e-21 times 2^70 is about 1.18; 1e100 times 2^-332 is about
// 1.14; the largest double times 2^-1023 is just under 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForLargestModulusTest,
    ::testing::Values(ModulusCase{1.0, 0}, ModulusCase{0x1p-8, 0}, ModulusCase{255.99, 0},
                      ModulusCase{0x1p8, -8}, ModulusCase{0x1.fffp-9, 9}, ModulusCase{1e-21, 70},
                      ModulusCase{1e-300, 997}, ModulusCase{1e100, -332},
                      ModulusCase{std::numeric_limits<double>::denorm_min(), 1074},
                      ModulusCase{std::numeric_limits<double>::max(), -1023}, ModulusCase{0.0, 0},
                      ModulusCase{std::numeric_limits<double>::infinity(), 0},
                      ModulusCase{std::numeric_limits<double>::quiet_NaN(), 0}));

TEST(PowerOfTwoScalingTest, TheScaledModulusLiesInOneToTwoAndScalingIsExact) {
  // The list runs from a subnormal, 3e-320, to near the largest double.
  for (double largest : {1e-21, 1e-300, 1e100, 3e-320, 1.7e308}) {
    const PowerOfTwoScaling scaling = PowerOfTwoScaling::ForLargestModulus(largest);
    const double scaled = scaling.Apply(largest);
    EXPECT_GE(scaled, 1.0) << largest;
    EXPECT_LT(scaled, 2.0) << largest;
    EXPECT_EQ(scaling.Undo(scaled), largest) << largest;
    // A value a million times smaller is as exact.
    EXPECT_EQ(scaling.Undo(scaling.Apply(largest * 1e-6)), largest * 1e-6) << largest;
  }
}

TEST(PowerOfTwoScalingTest, ComplexValuesScalePartByPart) {
  const PowerOfTwoScaling scaling = PowerOfTwoScaling::ForLargestModulus(0x1p20);
  // The exponent is -20, so the real part 2^20 becomes 1 and -3 becomes -1.5 times 2^-19.
  EXPECT_EQ(scaling.Apply(std::complex<double>(0x1p20, -3.0)), std::complex<double>(1.0, -0x1.8p-19));
  EXPECT_EQ(scaling.Apply(std::complex<long double>(0x1p20L, 1.0L)), std::complex<long double>(1.0L, 0x1p-20L));
  const ComplexSample back = scaling.Undo(ComplexSample{1.0, -0.5});
  // Undo multiplies back by 2^20, so -0.5 becomes -2^19.
  EXPECT_EQ(back.re, 0x1p20);
  EXPECT_EQ(back.im, -0x1p19);
}

struct SamplesCase {
  std::vector<std::complex<double>> samples;
  int exponent;
};

class ForSamplesTest : public ::testing::TestWithParam<SamplesCase> {};

// The rule is on the modulus, not on the parts: near the limits the parts
// alone would decide the other way.
TEST_P(ForSamplesTest, TheLargestModulusDecides) {
  const std::vector<std::complex<double>>& x = GetParam().samples;
  const PowerOfTwoScaling scaling =
      PowerOfTwoScaling::ForSamples(static_cast<std::int64_t>(x.size()), [&x](std::int64_t n) { return x[n]; });
  EXPECT_EQ(scaling.Exponent(), GetParam().exponent);
}

// Each part of {200, 200} is below 256, yet its modulus decides: 282.8 times 2^-8 is about 1.1,
// giving -8. Likewise 0.0027 times 2^9 is about 1.38, and 5e-21 times 2^68 is about 1.48.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForSamplesTest,
    ::testing::Values(SamplesCase{{}, 0}, SamplesCase{{{0, 0}, {0, 0}}, 0}, SamplesCase{{{0.5, -1.5}, {0, 0}}, 0},
                      SamplesCase{{{200, 200}, {1, 0}}, -8},        // modulus 282.8 >= 256
                      SamplesCase{{{181, 0}, {0, -181}}, 0},         // modulus 181 < 256
                      SamplesCase{{{0.003, 0.003}}, 0},              // modulus 0.00424 >= 2^-8
                      SamplesCase{{{0.0027, 0}, {0, 0.0025}}, 9},    // modulus 0.0027 < 2^-8
                      SamplesCase{{{3e-21, -4e-21}, {1e-22, 0}}, 68},  // modulus 5e-21
                      SamplesCase{{{std::numeric_limits<double>::infinity(), 0}}, 0}));

}  // namespace
}  // namespace vorenta
