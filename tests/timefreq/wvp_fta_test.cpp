/*
 * Checks the Wigner-Ville estimator WVP_FTA. A single unit complex exponential must peak at its
 * frequency folded into -0.25 .. 0.25, with a peak power of 1. Two tones must leave negative
 * cells, which come from their cross term and are kept in the matrix.
 */
#include "timefreq/wvp_fta.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tf_test_support.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

struct FoldCase {
  // f is the signal's frequency and shown is the frequency expected at the peak. For example, 0.3
  // lies beyond a quarter and is shown at 0.3 - 0.5 = -0.2.
  double f, shown;
};

void PrintTo(const FoldCase& c, std::ostream* out) { *out << "frequency " << test::ShortestText(c.f); }

class WignerVillePeak : public ::testing::TestWithParam<FoldCase> {};

TEST_P(WignerVillePeak, PeaksAtTheSignalFrequencyFoldedIntoPlusMinusAQuarter) {
  AnalyticSignalClass signal = testing::ComplexExponential(600, GetParam().f);
  WVP_FTA wv(1000);
  wv.RunWindows(signal, 101, 1);
  EXPECT_EQ(wv.FreqMax, 0.25);
  EXPECT_EQ(wv.FreqMin, -0.25);
  for (int c : {100, 300, 499}) {
    // The peak must lie within half of 1/1000 of the folded frequency, allowing for rounding.
    EXPECT_NEAR(wv.FrequencyMatrix(testing::PeakRow(wv, c), c), GetParam().shown, 0.5 / 1000 + 1e-12) << c;
    // A unit-amplitude exponential gives a column maximum of exactly 1, up to rounding.
    EXPECT_DOUBLE_EQ(*std::max_element(wv.PowerMatrix.Column(c), wv.PowerMatrix.Column(c) + wv.Rows), 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Frequencies, WignerVillePeak,
                         ::testing::Values(FoldCase{0.1, 0.1}, FoldCase{-0.2, -0.2}, FoldCase{0.3, -0.2},
                                           FoldCase{0.0, 0.0}),
                         test::PrintedCaseName{});

TEST(WVP_FTA, TheLagProductIsConjugateSymmetricSoTheDistributionIsReal) {
  // Two components: the cross term makes the column take negative values,
  // which are kept (no squaring).
  AnalyticSignalClass signal = testing::MakeSignal(200, [](int k) {
    return std::polar(1.0, 2 * std::numbers::pi * 0.05 * k) + std::polar(1.0, 2 * std::numbers::pi * 0.15 * k);
  });
  WVP_FTA wv(128);
  wv.RunWindows(signal, 64, 1);
  // Column 100 is centred in the 200-sample signal, so its 64-sample window lies wholly inside it.
  const int c = 100;
  double minimum = 1;
  for (int r = 0; r < wv.Rows; ++r) minimum = std::min(minimum, wv.PowerMatrix(r, c));
  EXPECT_LT(minimum, -0.1);
  EXPECT_LT(wv.ValueMin, -0.1);
}

}  // namespace
}  // namespace vorenta
