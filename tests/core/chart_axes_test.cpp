/*
 * Checks the chart-axis helpers through their expected results. ChooseTickSteps picks a grid and
 * label step from a step table for a span drawn over some pixels, and SampleAxisTickSteps does the
 * same for sample axes with a floor of one sample. LimitTimeZoom stretches ranges that are too
 * narrow, and FitRange opens collapsed value ranges. FormatAxisValue and FormatAxisSample write
 * the labels, and the step tables are checked for order, size and the label-to-grid ratio.
 */
#include "core/chart_axes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "tests/case_names.h"

namespace vorenta {
namespace {

// One parameter row: the table name resolved through TableNamed, the span and pixel width passed
// in, and the grid and label steps expected back.
struct StepCase {
  const char* table;
  double span;
  int pixels;
  double grid;
  double label;
};

// Any name other than "sample" yields the value table, so a misspelt name in a case silently tests
// the value table.
std::span<const TickSteps> TableNamed(const std::string& name) {
  return name == "sample" ? SampleAxisSteps() : ValueAxisSteps();
}

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.table << " span " << test::ShortestText(c.span) << " over " << c.pixels << " pixels";
}

class ChooseTickStepsTest : public testing::TestWithParam<StepCase> {};

// The targets in the case comments equal span × 20 / pixels (1000 × 20 / 500 = 40). Spans beyond
// either end of a table get that end's entry. The zero-pixel case expects the result for one
// pixel: 100 × 20 = 2000.
TEST_P(ChooseTickStepsTest, PicksTheClosestEntryEarliestOnTies) {
  const StepCase& c = GetParam();
  const TickSteps steps = ChooseTickSteps(c.span, c.pixels, TableNamed(c.table));
  EXPECT_EQ(steps.grid, c.grid);
  EXPECT_EQ(steps.label, c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseTickStepsTest,
    testing::Values(StepCase{"sample", 1000, 500, 40, 200},   // target 40
                    StepCase{"sample", 1000, 1000, 20, 100},  // target 20
                    StepCase{"sample", 3, 20, 2, 10},         // 2 and 4 tie at 3
                    StepCase{"sample", 0.01, 20, 0.1, 0.5},   // below the table
                    StepCase{"sample", 1e12, 20, 1e9, 5e9},   // above the table
                    StepCase{"sample", 25, 20, 25, 100},
                    StepCase{"value", 0.3, 20, 0.25, 1},
                    StepCase{"value", 1e-12, 20, 1e-7, 5e-7},
                    StepCase{"value", 1e15, 20, 5e9, 2.5e10},
                    StepCase{"sample", 100, 0, 2000, 10000}),  // no pixels: one
    test::PrintedCaseName{});

// Sample axes never step below one sample: labels name whole samples once.
TEST(SampleAxisTickStepsTest, NeverGoBelowOneSample) {
  struct Case {
    double span;
    int pixels;
    double grid, label;
  };
  // Each expected pair is the table entry raised so that neither step is below 1. Span 8 over 400
  // pixels gives 0.4/2 from the table and becomes 1/2; 30 over 400 already has grid 1 and stays
  // 1/5.
  for (const Case c : {Case{2, 1900, 1, 1},      // table 0.1/0.5: three samples over a wide plot
                       Case{8, 400, 1, 2},        // table 0.4/2
                       Case{10, 400, 1, 2},       // table 0.5/2.5
                       Case{5, 500, 1, 1},        // table 0.2/1
                       Case{30, 400, 1, 5},       // table entry 1/5 unchanged
                       Case{1000, 500, 40, 200}}) {  // unchanged
    const TickSteps steps = SampleAxisTickSteps(c.span, c.pixels);
    EXPECT_EQ(steps.grid, c.grid) << c.span << " over " << c.pixels;
    EXPECT_EQ(steps.label, c.label) << c.span << " over " << c.pixels;
  }
}

// Ranges come back low end first. The narrow ones here come back four wide about their centre: 10
// to 11 has centre 10.5, so it becomes 8.5 to 12.5. A range exactly kNarrowestSampleSpan wide is
// returned as it is.
TEST(LimitTimeZoomTest, WidensNarrowRangesAboutTheirCentreAndOrdersThem) {
  EXPECT_EQ(LimitTimeZoom(10, 11), std::make_pair(8.5, 12.5));
  EXPECT_EQ(LimitTimeZoom(11, 10), std::make_pair(8.5, 12.5));
  EXPECT_EQ(LimitTimeZoom(5, 5), std::make_pair(3.0, 7.0));
  EXPECT_EQ(LimitTimeZoom(20, 3), std::make_pair(3.0, 20.0));
  EXPECT_EQ(LimitTimeZoom(0, kNarrowestSampleSpan), std::make_pair(0.0, kNarrowestSampleSpan));
}

// Divides by the power of ten at or below g to get a mantissa in [1, 10); for example 250 / 100 =
// 2.5. The 1e-9 nudge keeps a log10 that lands just under a whole number for an exact power from
// dropping a decade.
bool IsTwoPointFiveTimesPowerOfTen(double g) {
  const double mantissa = g / std::pow(10.0, std::floor(std::log10(g) + 1e-9));
  return std::fabs(mantissa - 2.5) < 1e-9;
}

// Every entry's label step must be four grid steps when the grid is 2.5 × 10^k (0.25 gives 1) and
// five otherwise (0.4 gives 2).
void ExpectLabelRule(std::span<const TickSteps> table) {
  for (const TickSteps& entry : table) {
    const double factor = IsTwoPointFiveTimesPowerOfTen(entry.grid) ? 4 : 5;
    EXPECT_NEAR(entry.label / entry.grid, factor, 1e-12) << "grid " << entry.grid;
  }
}

TEST(StepTablesTest, SampleTableAscendsWithItsDecades) {
  const auto table = SampleAxisSteps();
  ASSERT_EQ(table.size(), 50u);
  EXPECT_EQ(table.front().grid, 0.1);
  EXPECT_EQ(table.back().grid, 1e9);
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].grid, table[i].grid);
  // The units decade has no 2.5; every decade from 10 up has 25 * 10^k.
  for (const TickSteps& entry : table) EXPECT_NE(entry.grid, 2.5);
  for (double g = 25; g < 1e9; g *= 10) {
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [g](const TickSteps& e) { return e.grid == g; })) << g;
  }
  ExpectLabelRule(table);
}

TEST(StepTablesTest, ValueTableDescendsFourEntriesPerDecade) {
  const auto table = ValueAxisSteps();
  ASSERT_EQ(table.size(), 68u);
  EXPECT_EQ(table.front().grid, 5e9);
  EXPECT_EQ(table.back().grid, 1e-7);
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_GT(table[i - 1].grid, table[i].grid);
  // The 68 entries form 17 decades of four, from 5e9 down to 1e-7, each ordered 5, 2.5, 2 and 1
  // times the decade's last entry. The size assertion above keeps i + 3 in range.
  for (std::size_t i = 0; i < table.size(); i += 4) {
    const double decade = table[i + 3].grid;
    EXPECT_NEAR(table[i].grid / decade, 5, 1e-12);
    EXPECT_NEAR(table[i + 1].grid / decade, 2.5, 1e-12);
    EXPECT_NEAR(table[i + 2].grid / decade, 2, 1e-12);
  }
  ExpectLabelRule(table);
}

// Only an empty range is widened, by one on each side. 1 + 1e-16 rounds to exactly 1 in double
// precision, so the second pair is empty too and lo becomes 0.
TEST(FitRangeTest, WidensOnlyCollapsedRanges) {
  double lo = 3, hi = 3;
  FitRange(lo, hi);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 4);
  lo = 1;
  hi = 1 + 1e-16;
  FitRange(lo, hi);
  EXPECT_EQ(lo, 0);
  lo = -1;
  hi = 1;
  FitRange(lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 1);
}

std::string AxisValueName(const testing::TestParamInfo<std::tuple<double, const char*>>& testCase) {
  return test::CaseName(test::ShortestText(std::get<0>(testCase.param)));
}

class AxisValueLabelTest : public testing::TestWithParam<std::tuple<double, const char*>> {};

TEST_P(AxisValueLabelTest, UsesTheFixedOrTheExponentPicture) {
  EXPECT_EQ(FormatAxisValue(std::get<0>(GetParam())), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AxisValueLabelTest,
    testing::Values(std::make_tuple(1234.56, "1.235E+03"), std::make_tuple(12.3456, "12.346"),
                    std::make_tuple(0.005, "5E-03"), std::make_tuple(0.0, "0E+00"),
                    std::make_tuple(-0.0, "0E+00"), std::make_tuple(0.01, "1E-02"),
                    std::make_tuple(1000.0, "1E+03"), std::make_tuple(999.9994, "999.999"),
                    std::make_tuple(-2.5, "-2.5"), std::make_tuple(1.0, "1"),
                    std::make_tuple(-123456.0, "-1.235E+05"), std::make_tuple(1e-120, "1E-120"),
                    std::make_tuple(std::numeric_limits<double>::infinity(), "INF"),
                    std::make_tuple(std::numeric_limits<double>::quiet_NaN(), "NAN")),
                         AxisValueName);

// Sample labels are whole numbers with no exponent, even at 1e9, and a small negative value such
// as -0.2 prints as 0, not -0.
TEST(AxisSampleLabelTest, WritesWholeNumbers) {
  EXPECT_EQ(FormatAxisSample(0), "0");
  EXPECT_EQ(FormatAxisSample(2500), "2500");
  EXPECT_EQ(FormatAxisSample(1e9), "1000000000");
  EXPECT_EQ(FormatAxisSample(-0.2), "0");
}

}  // namespace
}  // namespace vorenta
