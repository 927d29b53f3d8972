/*
 * Tests the clamps that turn a requested order, count or dimension into what a method can use,
 * given the selection length and the table capacity. It also tests the lookup of a method-list
 * item by name, the parameter-field layout per item, and the extrapolation limit. Each
 * table-driven case is named after its scenario. The expected values fix the rules: a Burg order
 * stays below the length, a covariance order stays at most two thirds of it rounded down, and both
 * stop at 2000.
 */
#include "spectrum/method_parameters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace vorenta {
namespace {

struct OrderCase {
  const char* name;
  // Either AR clamp. The selection length is 64-bit so that lengths beyond the int range can be
  // passed.
  int (*clamp)(int, std::int64_t);
  int requested;
  std::int64_t selectionLength;
  int expected;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class OrderClampTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderClampTest, GivesTheOrderUsed) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(c.clamp(c.requested, c.selectionLength), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ArOrders, OrderClampTest,
    ::testing::Values(OrderCase{"BurgAboveLength", ClampBurgOrder, 50, 20, 19},
                      OrderCase{"BurgWithin", ClampBurgOrder, 7, 20, 7},
                      OrderCase{"BurgOneSample", ClampBurgOrder, 5, 1, 0},
                      OrderCase{"BurgEmpty", ClampBurgOrder, 5, 0, 0},
                      OrderCase{"BurgNegative", ClampBurgOrder, -3, 100, 0},
                      OrderCase{"BurgTableCapacity", ClampBurgOrder, INT_MAX, 10000, 2000},
                      OrderCase{"CovarianceFiveOnSix", ClampCovarianceOrder, 5, 6, 4},
                      OrderCase{"CovarianceTwoThirds", ClampCovarianceOrder, 100, 100, 66},
                      OrderCase{"CovarianceOneSample", ClampCovarianceOrder, 3, 1, 0},
                      OrderCase{"CovarianceNegative", ClampCovarianceOrder, INT_MIN, 100, 0},
                      OrderCase{"CovarianceTableCapacity", ClampCovarianceOrder, 5000, 10000, 2000},
                      OrderCase{"BurgBeyondTheIntRange", ClampBurgOrder, 7, 5'000'000'000, 7}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ModelOrderClampTest, PronyOrdersFollowTheWholeSelectionAndTheTable) {
  // Negative requests give 0, and very long selections stop both Prony orders at 2000.
  EXPECT_EQ(ClampPronyOrder(30, 41), 20);
  EXPECT_EQ(ClampPronyOrder(-1, 41), 0);
  EXPECT_EQ(ClampPronyOrder(3000, 1'000'000), 2000);
  EXPECT_EQ(ClampPronyModifiedOrder(30, 30), 20);
  EXPECT_EQ(ClampPronyModifiedOrder(5000, 1'000'000), 2000);
  // The sinusoid count alone is capped at 200.
  EXPECT_EQ(ClampSinusoidCount(250), 200);
  EXPECT_EQ(ClampSinusoidCount(-4), 0);
  EXPECT_EQ(ClampSinusoidCount(3), 3);
  // The sinusoid fits also stop at 2N/3 of the selection's N samples.
  EXPECT_EQ(ClampSinusoidCountToSelection(100000, 300), 200);
  EXPECT_EQ(ClampSinusoidCountToSelection(100000, 100), 66);
  EXPECT_EQ(ClampSinusoidCountToSelection(150, 1'000'000), 150);
  EXPECT_EQ(ClampSinusoidCountToSelection(5, 0), 0);
  EXPECT_EQ(ClampSinusoidCountToSelection(-2, 50), 0);
}

// The expected clamped dimensions, and whether SubspaceDimensionsUsable accepts them.
struct SubspaceCase {
  const char* name;
  int vectorDimension;
  int signalDimension;
  std::int64_t selectionLength;
  SubspaceDimensions expected;
  bool usable;
};

void PrintTo(const SubspaceCase& c, std::ostream* out) { *out << c.name; }

class SubspaceClampTest : public ::testing::TestWithParam<SubspaceCase> {};

TEST_P(SubspaceClampTest, GivesTheDimensionsUsed) {
  const SubspaceCase& c = GetParam();
  const SubspaceDimensions used = ClampSubspaceDimensions(c.vectorDimension, c.signalDimension, c.selectionLength);
  EXPECT_EQ(used.VectorDimension, c.expected.VectorDimension);
  EXPECT_EQ(used.SignalDimension, c.expected.SignalDimension);
  EXPECT_EQ(SubspaceDimensionsUsable(used), c.usable);
}

INSTANTIATE_TEST_SUITE_P(
    Dimensions, SubspaceClampTest,
    ::testing::Values(SubspaceCase{"VectorOneRaisedToTwo", 1, 1, 100, {2, 1}, true},
                      SubspaceCase{"SixHundredOnThousand", 600, 2, 1000, {500, 2}, true},
                      SubspaceCase{"SubspaceFiveWithFour", 4, 5, 100, {4, 3}, true},
                      SubspaceCase{"SubspaceZeroRaisedToOne", 10, 0, 100, {10, 1}, true},
                      SubspaceCase{"SubspaceNegative", 10, -7, 100, {10, 1}, true},
                      SubspaceCase{"VectorNegative", -50, 1, 100, {2, 1}, true},
                      SubspaceCase{"AboveTheFieldLimit", 4000, 2, 10000, {1000, 2}, true},
                      SubspaceCase{"LongSelection", 4000, 2, 5'000'000'000, {1000, 2}, true},
                      SubspaceCase{"FourSamples", 20, 2, 4, {2, 1}, true},
                      SubspaceCase{"ThreeSamples", 20, 2, 3, {1, 1}, false},
                      SubspaceCase{"OneSample", 2, 1, 1, {0, 1}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Lookup ignores case. The empty name, "AR" and "Prony Modifie" find no item.
TEST(MethodListTest, FindsItemsIgnoringCase) {
  EXPECT_EQ(FindMethodListItem("Periodogram"), method_item::kPeriodogram);
  EXPECT_EQ(FindMethodListItem("ar burg"), method_item::kArBurg);
  EXPECT_EQ(FindMethodListItem("AR COVARIENCE"), method_item::kArCovariance);
  EXPECT_EQ(FindMethodListItem("quasi-newton"), method_item::kQuasiNewton);
  EXPECT_EQ(FindMethodListItem("ev"), method_item::kEv);
  EXPECT_FALSE(FindMethodListItem("").has_value());
  EXPECT_FALSE(FindMethodListItem("AR").has_value());
  EXPECT_FALSE(FindMethodListItem("Prony Modifie").has_value());
}

TEST(MethodListTest, FindsOtherSpellingsIgnoringCaseAndBlanks) {
  // Blanks are ignored, as in " prony  modified " and "Quasi - Newton", and shortened forms such
  // as "AR Covar" and "Prony Modif" are found.
  const std::pair<std::string_view, int> cases[] = {
      {"AR Covariance", method_item::kArCovariance}, {"ar covariance", method_item::kArCovariance},
      {"AR Covar", method_item::kArCovariance},      {"ARCOVAR", method_item::kArCovariance},
      {"Prony Modified", method_item::kPronyModified}, {" prony  modified ", method_item::kPronyModified},
      {"Prony Modif", method_item::kPronyModified},  {"arburg", method_item::kArBurg},
      {"Quasi - Newton", method_item::kQuasiNewton},
  };
  for (const auto& [name, item] : cases) EXPECT_EQ(FindMethodListItem(name), item) << name;
}

TEST(MethodListTest, LaysOutTheParameterFieldsPerItem) {
  const MethodFieldLayout periodogram = MethodListLayout(method_item::kPeriodogram);
  EXPECT_TRUE(periodogram.MainLabel.empty());
  EXPECT_FALSE(periodogram.MainFieldShown);
  EXPECT_FALSE(periodogram.ExtrapolationEnabled);
  const MethodFieldLayout pronyModified = MethodListLayout(method_item::kPronyModified);
  EXPECT_EQ(pronyModified.MainLabel, "Number of complex exponents:");
  EXPECT_TRUE(pronyModified.ExtrapolationEnabled);
  const MethodFieldLayout music = MethodListLayout(method_item::kMusic);
  EXPECT_EQ(music.MainLabel, "Dimension of the eigenvectors:");
  EXPECT_TRUE(music.SubspaceFieldShown);
  EXPECT_FALSE(music.ExtrapolationEnabled);
  EXPECT_EQ(MethodListLayout(method_item::kArCovariance).MainLabel, "AR parameter:");
  // Item 42, outside the listed items, gets the same label as kSimplex.
  EXPECT_EQ(MethodListLayout(42).MainLabel, MethodListLayout(method_item::kSimplex).MainLabel);
  EXPECT_EQ(MethodListLayout(method_item::kQuasiNewton).MainLabel, "Number of exponents:");
}

TEST(ExtrapolationLengthTest, LimitedToAHundredAndZeroWhileDisabled) {
  // While enabled, the length is clamped to 0..100; while disabled, it is 0 whatever is requested.
  EXPECT_EQ(ClampExtrapolationLength(250, true), 100);
  EXPECT_EQ(ClampExtrapolationLength(42, true), 42);
  EXPECT_EQ(ClampExtrapolationLength(-3, true), 0);
  EXPECT_EQ(ClampExtrapolationLength(42, false), 0);
}

}  // namespace
}  // namespace vorenta
