#include "timefreq/ridge_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "core/scale.h"
#include "timefreq/phase_track.h"
#include "timefreq/ridge_line_pixels.h"
#include "tf_test_support.h"

namespace vorenta {
namespace {

// The columns of the line's nodes, in order.
std::vector<double> Columns(const RidgeLine& line) {
  std::vector<double> columns;
  for (const CoordTF& node : line.Nodes()) columns.push_back(node.position);
  return columns;
}

// Anchor at 0.1, then nodes at columns 10 (0.2) and 20 (0.3).
RidgeLine ThreeNodes() {
  RidgeLine line;
  line.Add(7, 0.1);
  line.Add(10, 0.2);
  line.Add(20, 0.3);
  return line;
}

TEST(RidgeLineNodes, TheFirstNodeIsTheAnchorAtColumnZeroWhereverTheClick) {
  RidgeLine line;
  EXPECT_EQ(line.InsertionIndex(55), 0);
  EXPECT_EQ(line.Add(55, 0.1), 0);
  EXPECT_EQ(line.Node(0).position, 0.0);
  EXPECT_EQ(line.Node(0).value, 0.1);
  RidgeLine other;  // the column plays no part in placing the anchor
  EXPECT_EQ(other.Add(std::numeric_limits<double>::quiet_NaN(), 0.2), 0);
  EXPECT_EQ(other.Node(0).position, 0.0);
}

TEST(RidgeLineNodes, AClickRightOfTheLastNodeAppendsAndBetweenTwoNodesInserts) {
  RidgeLine line = ThreeNodes();
  EXPECT_EQ(line.Add(30, 0.4), 3);
  EXPECT_EQ(line.Add(15, 0.25), 2);
  EXPECT_EQ(Columns(line), (std::vector<double>{0, 10, 15, 20, 30}));
  EXPECT_EQ(line.Node(2).value, 0.25);
  // A click on a node's own column goes after it: the order is kept.
  EXPECT_EQ(line.Add(20, 0.5), 4);
  EXPECT_EQ(Columns(line), (std::vector<double>{0, 10, 15, 20, 20, 30}));
}

TEST(RidgeLineNodes, NothingIsAddedLeftOfEveryNodeOrFromValuesThatAreNotFinite) {
  RidgeLine line = ThreeNodes();
  // The anchor moved to a left edge at column 5 (a zoomed view).
  ASSERT_TRUE(line.Move(0, 5, 0.1));
  EXPECT_EQ(line.InsertionIndex(4.5), -1);
  EXPECT_EQ(line.Add(4.5, 0.2), -1);
  EXPECT_EQ(line.Add(std::numeric_limits<double>::quiet_NaN(), 0.2), -1);
  EXPECT_EQ(line.Add(12, std::numeric_limits<double>::infinity()), -1);
  EXPECT_EQ(line.Count(), 3);
}

TEST(RidgeLineNodes, AnIndexOutsideTheLineReadsMinus123) {
  const RidgeLine line = ThreeNodes();
  for (const int i : {-1, 3, 100}) {
    EXPECT_EQ(line.Node(i).position, kNoNodeCoordinate) << i;
    EXPECT_EQ(line.Node(i).value, kNoNodeCoordinate) << i;
  }
  EXPECT_EQ(kNoNodeCoordinate, -123.0);
}

TEST(RidgeLineNodes, TheAnchorCannotBeDeletedOtherNodesCan) {
  RidgeLine line = ThreeNodes();
  EXPECT_FALSE(line.Delete(0));
  EXPECT_FALSE(line.Delete(3));
  EXPECT_FALSE(line.Delete(-1));
  EXPECT_TRUE(line.Delete(1));
  EXPECT_EQ(Columns(line), (std::vector<double>{0, 20}));
  line.Clear();
  EXPECT_TRUE(line.Empty());
}

struct MoveCase {
  const char* name;
  int node;
  double column;       // where the pointer takes it
  double expected;     // where it lands
  double trackColumn;  // where the frequency track sees it
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class RidgeLineMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(RidgeLineMoves, NodesStayBetweenTheirNeighbours) {
  const MoveCase& c = GetParam();
  RidgeLine line = ThreeNodes();
  ASSERT_TRUE(line.Move(c.node, c.column, 0.45));
  EXPECT_EQ(line.Node(c.node).position, c.expected);
  EXPECT_EQ(line.Node(c.node).value, 0.45);
  EXPECT_EQ(line.TrackColumn(c.node), c.trackColumn);
  EXPECT_EQ(line.Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RidgeLineMoves,
    ::testing::Values(MoveCase{"middle_free", 1, 14.5, 14.5, 14.5}, MoveCase{"middle_past_next", 1, 25, 20, 20},
                      MoveCase{"middle_past_previous", 1, -3, 0, 0}, MoveCase{"last_far_right", 2, 1e6, 1e6, 1e6},
                      MoveCase{"last_past_previous", 2, 4, 10, 10},
                      // The anchor takes the left edge's column but counts as 0.
                      MoveCase{"anchor_to_left_edge", 0, 6, 6, 0}, MoveCase{"anchor_past_next", 0, 15, 10, 0},
                      MoveCase{"anchor_before_zero", 0, -4, 0, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& c) { return c.param.name; });

TEST(RidgeLineNodes, AMoveOutsideTheLineOrToAValueThatIsNotFiniteChangesNothing) {
  RidgeLine line = ThreeNodes();
  EXPECT_FALSE(line.Move(3, 25, 0.1));
  EXPECT_FALSE(line.Move(1, std::numeric_limits<double>::quiet_NaN(), 0.1));
  EXPECT_FALSE(line.Move(1, 12, std::numeric_limits<double>::infinity()));
  EXPECT_EQ(Columns(line), (std::vector<double>{0, 10, 20}));
  EXPECT_EQ(line.Node(1).value, 0.2);
}

TEST(RidgeLineTrack, ItsLengthEndsWithTheLastNodeAndTheAnchorCountsAsColumnZero) {
  RidgeLine line;
  EXPECT_EQ(TrackLength(line), 0);
  line.Add(0, 0.1);
  EXPECT_EQ(TrackLength(line), 1);
  line.Move(0, 40, 0.1);  // the anchor at a left edge of 40 still starts the track
  EXPECT_EQ(TrackLength(line), 1);
  line.Add(57.8, 0.2);
  EXPECT_EQ(TrackLength(line), 58);
  line.Add(1e12, 0.2);  // far off the image: saturated, not overflowed
  EXPECT_EQ(TrackLength(line), std::numeric_limits<int>::max());
}

TEST(RidgeLineTrack, FrequenciesAreInterpolatedBetweenNodesAndHeldAfterTheLast) {
  RidgeLine line;
  line.Add(0, 0.1);
  line.Add(10, 0.2);
  line.Add(20, 0.0);
  std::vector<double> track(25);
  FrequencyTrack(line, track);
  const std::vector<std::pair<int, double>> expected = {{0, 0.1},  {5, 0.15}, {10, 0.2}, {15, 0.1},
                                                        {19, 0.02}, {20, 0.0}, {24, 0.0}};
  for (const auto& [k, f] : expected) EXPECT_NEAR(track[k], f, 1e-15) << k;
}

TEST(RidgeLineTrack, TwoNodesOnOneColumnMakeAStepToTheLaterNode) {
  RidgeLine line;
  line.Add(0, 0.1);
  line.Add(4, 0.2);
  line.Add(4, -0.3);
  line.Add(8, -0.1);
  std::vector<double> track(9);
  FrequencyTrack(line, track);
  EXPECT_NEAR(track[3], 0.175, 1e-15);
  EXPECT_NEAR(track[4], -0.3, 1e-15);
  EXPECT_NEAR(track[6], -0.2, 1e-15);
  EXPECT_NEAR(track[8], -0.1, 1e-15);
}

TEST(RidgeLineTrack, TheTrapezoidalPhaseOfALinearFrequencyIsItsExactIntegral) {
  // f_k = a + b*k integrates to 2*pi*(a*k + b*k^2/2), which the trapezoid
  // rule gives exactly; the compensated sum keeps it over 100000 columns.
  constexpr int kLength = 100000;
  constexpr double a = -0.31;
  constexpr double b = 0.7 / kLength;
  std::vector<double> frequency(kLength);
  for (int k = 0; k < kLength; ++k) frequency[k] = a + b * k;
  std::vector<double> phase(kLength);
  PhaseTrack(frequency, phase);
  for (const int k : {0, 1, 2, 1000, 54321, kLength - 1}) {
    const long double kk = k;
    const long double exact = 2 * std::numbers::pi_v<long double> * (a * kk + (long double)b * kk * kk / 2);
    EXPECT_NEAR(phase[k], static_cast<double>(exact), 1e-9 * (1 + std::fabs(static_cast<double>(exact)) * 1e-5))
        << k;
  }
}

// A 101 x 101 image over columns 0 .. 100 and frequencies -0.5 .. 0.5:
// column c at pixel x = c, frequency f at pixel row 50 - 100 f.
Scale HundredPixelMap() { return testing::PixelMap(101, 101, 0, -0.5, 100, 0.5); }

TEST(RidgeLinePixels, ANodeIsPickedWithinTheSquareRootOf20PixelsTheNearestFirst) {
  const Scale map = HundredPixelMap();
  RidgeLine line;
  line.Add(0, 0.0);
  line.Add(50, 0.0);  // pixel (50, 50)
  line.Add(56, 0.0);  // pixel (56, 50)
  ASSERT_EQ(NodePixel(line, 1, map).column, 50);
  ASSERT_EQ(NodePixel(line, 1, map).row, 50);
  EXPECT_EQ(NodeNear(line, map, 53, 53), 1);   // 9 + 9 = 18
  EXPECT_EQ(NodeNear(line, map, 54, 52), 2);   // 16 + 4 = 20 from node 1, 4 + 4 from node 2
  EXPECT_EQ(NodeNear(line, map, 46, 52), -1);  // 16 + 4 = 20: not below 20
  EXPECT_EQ(NodeNear(line, map, 47, 52), 1);   // 9 + 4
  EXPECT_EQ(NodeNear(line, map, 2, 49), 0);
  EXPECT_EQ(NodeNear(RidgeLine{}, map, 50, 50), -1);
}

struct DragBandCase {
  const char* name;
  std::vector<double> columns;            // of the nodes, the anchor first
  std::vector<std::pair<int, int>> bands;  // expected left and right pixel per node
};

void PrintTo(const DragBandCase& c, std::ostream* out) { *out << c.name; }

class RidgeLineDragBands : public ::testing::TestWithParam<DragBandCase> {};

TEST_P(RidgeLineDragBands, KeepADraggedNodeBetweenItsNeighboursAndInsideTheImage) {
  const DragBandCase& c = GetParam();
  const Scale map = HundredPixelMap();
  RidgeLine line;
  for (const double column : c.columns) line.Add(column, 0.1);
  ASSERT_EQ(line.Count(), static_cast<int>(c.bands.size()));
  for (int i = 0; i < line.Count(); ++i) {
    EXPECT_EQ(DragBand(line, i, map).left, c.bands[i].first) << i;
    EXPECT_EQ(DragBand(line, i, map).right, c.bands[i].second) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RidgeLineDragBands,
    ::testing::Values(
        // The anchor only at the left edge, the last node up to the right edge.
        DragBandCase{"between_neighbours", {0, 30, 60, 61}, {{0, 0}, {1, 59}, {31, 60}, {61, 100}}},
        // 40.5 lies on pixel 40 like its left neighbour: no free column, its own;
        // 1e12 and 2e12 lie far beyond the right edge (saturated pixels).
        DragBandCase{"crowded_and_far_off",
                     {0, 40, 40.5, 41, 1e12, 2e12},
                     {{0, 0}, {1, 39}, {40, 40}, {41, 100}, {42, 100}, {100, 100}}}),
    [](const ::testing::TestParamInfo<DragBandCase>& c) { return c.param.name; });

}  // namespace
}  // namespace vorenta
