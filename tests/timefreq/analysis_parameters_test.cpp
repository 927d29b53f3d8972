/*
 * Tests ReadAnalysisParameters, which turns the time-frequency form's fields into the values each
 * estimator receives, clamping the upper field per method and reporting what that field shows
 * afterwards. Table cases pair a method and fields with the expected shown value and the expected
 * value of one AnalysisParameters member, chosen through a pointer to member. Other tests cover
 * the FFT size, raised to the window and rounded up to an accepted transform length, the refusal
 * of oversized lengths and of windows below two samples, and method indices outside 0 to 8.
 */
#include "timefreq/analysis_parameters.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "core/error.h"
#include "numeric/fft.h"

#include "tests/case_names.h"

namespace vorenta {
namespace {

struct ClampCase {
  TfMethod method;
  AnalysisFields fields;
  int shownExponents;  // what the upper field shows afterwards
  int used;            // the value the estimator gets
  // The member checked, read through .* in the test body, so one body covers exponents, order,
  // eigenDimension and the rest.
  int AnalysisParameters::*member;
};

void PrintTo(const ClampCase& c, std::ostream* out) {
  *out << "method " << TfMethodName(c.method) << " exponents " << c.fields.exponents << " iterations " << c.fields.iterations
       << " gives " << c.used;
}

class AnalysisClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(AnalysisClamps, ClampTheUpperFieldPerMethod) {
  const ClampCase& c = GetParam();
  const AnalysisParameters p = ReadAnalysisParameters(c.method, c.fields);
  EXPECT_EQ(p.shown.exponents, c.shownExponents);
  EXPECT_EQ(p.*(c.member), c.used);
}

// The fields read in order as exponents, window, FFT size, the signal space and iterations. With
// window 100: Prony modified clamps 80 to 66 and stores 33; AR Burg cuts 150 to 99, AR covariance
// to 66; WV-MUSIC cuts 80 to 50; MUSIC raises 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Table, AnalysisClamps,
    ::testing::Values(
        ClampCase{TfMethod::kPronyModified, {80, 100, 2000, 1, 1}, 66, 33, &AnalysisParameters::storedExponents},
        ClampCase{TfMethod::kPronyModified, {80, 100, 2000, 1, 1}, 66, 66, &AnalysisParameters::exponents},
        ClampCase{TfMethod::kArBurg, {150, 100, 2000, 1, 1}, 99, 99, &AnalysisParameters::order},
        ClampCase{TfMethod::kArBurg, {20, 100, 2000, 1, 1}, 20, 20, &AnalysisParameters::order},
        ClampCase{TfMethod::kArCovar, {150, 100, 2000, 1, 1}, 66, 66, &AnalysisParameters::order},
        ClampCase{TfMethod::kMusic, {1, 100, 2000, 3, 1}, 2, 2, &AnalysisParameters::eigenDimension},
        ClampCase{TfMethod::kWvMusic, {80, 100, 2000, 3, 1}, 50, 50, &AnalysisParameters::eigenDimension},
        ClampCase{TfMethod::kMusic, {10, 100, 2000, 3, 1}, 10, 3, &AnalysisParameters::signalSpace},
        ClampCase{TfMethod::kSymplex, {4, 100, 2000, 1, 7}, 4, 7, &AnalysisParameters::iterations}),
    test::PrintedCaseName{});

// The sinusoid fits: at most two thirds of the samples fitted, the W samples
// for Symplex, the W/2 lag products for WVS.
INSTANTIATE_TEST_SUITE_P(
    SinusoidFits, AnalysisClamps,
    ::testing::Values(
        ClampCase{TfMethod::kSymplex, {100000, 32, 2000, 1, 1}, 21, 21, &AnalysisParameters::exponents},
        ClampCase{TfMethod::kSymplex, {66, 100, 2000, 1, 1}, 66, 66, &AnalysisParameters::exponents},
        ClampCase{TfMethod::kSymplex, {67, 100, 2000, 1, 1}, 66, 66, &AnalysisParameters::exponents},
        ClampCase{TfMethod::kWvs, {100000, 32, 2000, 1, 1}, 10, 10, &AnalysisParameters::exponents},
        ClampCase{TfMethod::kWvs, {40, 100, 2000, 1, 1}, 33, 33, &AnalysisParameters::exponents},
        ClampCase{TfMethod::kWvs, {3, 100, 2000, 1, 1}, 3, 3, &AnalysisParameters::exponents},
        ClampCase{TfMethod::kSymplex, {5, 2, 2000, 1, 1}, 1, 1, &AnalysisParameters::exponents}),
    test::PrintedCaseName{});

TEST(AnalysisParameters, FftSizeIsRaisedToTheWindowForEveryMethod) {
  for (int method = 0; method < 9; ++method) {
    const AnalysisParameters p = ReadAnalysisParameters(TfMethodAt(method), {2, 500, 100, 1, 1});
    // An FFT size of 100 below the window of 500 is raised to 500, in both the used and the shown
    // value.
    EXPECT_EQ(p.fftSize, 500) << method;
    EXPECT_EQ(p.shown.fftSize, 500) << method;
  }
  // 101 is prime: the next length the FFT accepts is 102 = 2 * 3 * 17.
  EXPECT_EQ(ReadAnalysisParameters(TfMethod::kFourier, {2, 101, 0, 1, 1}).fftSize, 102);
}

TEST(AnalysisParameters, RefusesSizesNoTransformLengthReaches) {
  // The largest int values, as window or as FFT size, lie beyond every accepted transform length
  // and throw, while kLargestFftLength itself is accepted.
  for (const int size : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1}) {
    EXPECT_THROW(ReadAnalysisParameters(TfMethod::kFourier, {2, size, 2000, 1, 1}), VorentaError) << size;
    EXPECT_THROW(ReadAnalysisParameters(TfMethod::kArBurg, {2, 100, size, 1, 1}), VorentaError) << size;
  }
  EXPECT_EQ(ReadAnalysisParameters(TfMethod::kFourier, {2, kLargestFftLength, 2000, 1, 1}).fftSize, kLargestFftLength);
}

// A one-sample window normalises every column to the same value: the run
// would end in equal clip levels. A field without a number reads as 0.
TEST(AnalysisParameters, RefusesAWindowBelowTwoSamplesForEveryMethod) {
  for (int method = 0; method < 9; ++method) {
    // Every value from 1 down to the least int gives the same message; 2 is the smallest window
    // accepted.
    for (const int window : {1, 0, -5, std::numeric_limits<int>::min()}) {
      try {
        ReadAnalysisParameters(TfMethodAt(method), {2, window, 2000, 1, 1});
        ADD_FAILURE() << "window " << window << " accepted by method " << method;
      } catch (const VorentaError& error) {
        EXPECT_STREQ(error.what(), kMovingWindowTooSmallMessage);
      }
    }
    EXPECT_EQ(ReadAnalysisParameters(TfMethodAt(method), {2, 2, 2000, 1, 1}).windowSize, 2) << method;
  }
}

TEST(AnalysisParameters, RefusesAnUnknownMethod) {
  // Method indices run from 0 to 8, and index 8 is WVS.
  EXPECT_THROW(TfMethodAt(9), std::out_of_range);
  EXPECT_THROW(TfMethodAt(-1), std::out_of_range);
  EXPECT_EQ(TfMethodAt(8), TfMethod::kWvs);
}

}  // namespace
}  // namespace vorenta
