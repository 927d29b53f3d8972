/*
 * Checks how the ridge line editor turns pointer presses, moves and releases on a pixel map into
 * nodes of its ridge line. Each test builds an editor, presses at pixel positions through a Scale
 * from PixelMap, then reads the press outcome, the node index, the drag band and the line's nodes.
 * A press either adds, deletes or starts dragging a node. While a drag is on, PointerAt reports
 * the dragged node's prospective place, and ReleaseAt ends the drag and moves the node there.
 */
#include "timefreq/ridge_line_editor.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tf_test_support.h"

namespace vorenta {
namespace {

using Outcome = RidgeLineEditor::PressOutcome;
using testing::PixelMap;

// A 201 x 101 image over columns 1000 .. 1200 and frequencies -0.5 .. 0.5:
// pixel x is column 1000 + x, pixel row y is frequency (50 - y) / 100.
Scale ZoomedMap() { return PixelMap(201, 101, 1000, -0.5, 1200, 0.5); }
// The same over columns 0 .. 200: pixel x is column x.
Scale FullMap() { return PixelMap(201, 101, 0, -0.5, 200, 0.5); }

// The anchor (pressed anywhere) and nodes at pixels (50, 30) and (150, 70).
RidgeLineEditor ThreeNodes(const Scale& map) {
  // A fresh editor gives its first press the anchor whatever the column. On the zoomed map the
  // later presses land at columns 1050 and 1150, with frequencies 0.2 and -0.2.
  RidgeLineEditor editor;
  EXPECT_EQ(editor.PressAt(120, 40, false, map).outcome, Outcome::kAddedAnchor);
  EXPECT_EQ(editor.PressAt(50, 30, false, map).outcome, Outcome::kAdded);
  EXPECT_EQ(editor.PressAt(150, 70, false, map).outcome, Outcome::kAdded);
  return editor;
}

TEST(RidgeLineEditor, TheFirstPressPlacesTheAnchorAtColumnZeroWithTheFrequencyUnderThePointer) {
  RidgeLineEditor editor;
  // Pixel row 40 reads frequency (50 - 40) / 100 = 0.1, while pixel x 120 (column 1120) is ignored
  // for the anchor.
  const RidgeLineEditor::Press press = editor.PressAt(120, 40, false, ZoomedMap());
  EXPECT_EQ(press.outcome, Outcome::kAddedAnchor);
  EXPECT_EQ(press.node, 0);
  EXPECT_EQ(editor.Line().Node(0).position, 0.0);
  EXPECT_NEAR(editor.Line().Node(0).value, 0.1, 1e-12);
}

// node is the index the press reports, and nodesAfter is the line's node count after the press.
struct PressCase {
  const char* name;
  int x, y;
  bool deleteMode;
  Outcome outcome;
  int node;
  int nodesAfter;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class RidgeLineEditorPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(RidgeLineEditorPresses, AddDeleteOrDragByWhereThePointerIs) {
  const PressCase& c = GetParam();
  const Scale map = ZoomedMap();
  // Every case starts from its own three-node editor, so the cases do not affect each other.
  RidgeLineEditor editor = ThreeNodes(map);
  const RidgeLineEditor::Press press = editor.PressAt(c.x, c.y, c.deleteMode, map);
  EXPECT_EQ(press.outcome, c.outcome);
  EXPECT_EQ(press.node, c.node);
  EXPECT_EQ(editor.Line().Count(), c.nodesAfter);
  // Only a press that starts a drag leaves a dragged node; every other outcome leaves -1.
  EXPECT_EQ(editor.DraggedNode(), c.outcome == Outcome::kDragStarted ? c.node : -1);
}

// (149, 72) is 1 + 4 = 5 squared pixels from the node at (150, 70), and (52, 31) is 4 + 1 = 5 from
// the node at (50, 30). (100, 50) is far from both nodes and falls between them, so it is inserted
// at index 2.
INSTANTIATE_TEST_SUITE_P(
    Table, RidgeLineEditorPresses,
    ::testing::Values(
        // Between the nodes at columns 1050 and 1150.
        PressCase{"away_adds", 100, 50, false, Outcome::kAdded, 2, 4},
        // Delete mode away from a node adds, as a plain press does.
        PressCase{"away_in_delete_mode_adds", 100, 50, true, Outcome::kAdded, 2, 4},
        PressCase{"near_a_node_drags", 149, 72, false, Outcome::kDragStarted, 2, 3},
        PressCase{"near_a_node_in_delete_mode_deletes", 52, 31, true, Outcome::kDeleted, 1, 2},
        // Pixel -1500 is column -500, left of the anchor's column 0.
        PressCase{"left_of_every_node_adds_nothing", -1500, 40, false, Outcome::kNothing, -1, 3}),
    [](const ::testing::TestParamInfo<PressCase>& c) { return c.param.name; });

TEST(RidgeLineEditor, APressAwayFromTheNodesAddsOneWithTheValuesUnderThePointer) {
  const Scale map = ZoomedMap();
  RidgeLineEditor editor = ThreeNodes(map);
  // Pixel (100, 50) reads column 1100 and frequency 0, and the new node goes between columns 1050
  // and 1150.
  editor.PressAt(100, 50, false, map);
  EXPECT_NEAR(editor.Line().Node(2).position, 1100, 1e-9);
  EXPECT_NEAR(editor.Line().Node(2).value, 0.0, 1e-12);
}

TEST(RidgeLineEditor, DeleteModeOnTheAnchorDragsItInstead) {
  const Scale full = FullMap();
  RidgeLineEditor editor;
  editor.PressAt(0, 50, false, full);
  // One pixel off the anchor at (0, 50), so the press hits the anchor. The anchor cannot be
  // deleted, and the line keeps its single node.
  const RidgeLineEditor::Press press = editor.PressAt(1, 51, true, full);
  EXPECT_EQ(press.outcome, Outcome::kDragStarted);
  EXPECT_EQ(press.node, 0);
  EXPECT_EQ(editor.Line().Count(), 1);
}

TEST(RidgeLineEditor, ADraggedNodeIsConfinedAndLandsWithinItsNeighbours) {
  const Scale map = ZoomedMap();
  RidgeLineEditor editor = ThreeNodes(map);
  const RidgeLineEditor::Press press = editor.PressAt(149, 72, false, map);
  ASSERT_EQ(press.outcome, Outcome::kDragStarted);
  // The band runs from one pixel right of the left neighbour (pixel 50) to the image's right edge
  // (pixel 200).
  EXPECT_EQ(press.band.left, 51);
  EXPECT_EQ(press.band.right, 200);
  // While it moves, the pointer replaces it in the refit.
  const ProspectiveNode pointer = editor.PointerAt(30, 20, map);
  EXPECT_EQ(pointer.draggedNode, 2);
  EXPECT_NEAR(pointer.column, 1030, 1e-9);
  EXPECT_NEAR(pointer.frequency, 0.3, 1e-12);
  // Released left of its neighbour: it stops on the neighbour's column.
  EXPECT_TRUE(editor.ReleaseAt(30, 20, map));
  EXPECT_EQ(editor.DraggedNode(), -1);
  EXPECT_NEAR(editor.Line().Node(2).position, 1050, 1e-9);
  EXPECT_NEAR(editor.Line().Node(2).value, 0.3, 1e-12);
  // With no drag in progress, a second release changes nothing and reports false.
  EXPECT_FALSE(editor.ReleaseAt(30, 20, map));
}

TEST(RidgeLineEditor, TheAnchorMovesOnlyVerticallyToTheLeftEdgesColumn) {
  const Scale full = FullMap();
  RidgeLineEditor editor;
  editor.PressAt(0, 50, false, full);
  editor.PressAt(80, 50, false, full);
  // One pixel above the anchor at (0, 50): this starts dragging the anchor, and its band is pinned
  // to pixel 0.
  const RidgeLineEditor::Press press = editor.PressAt(0, 49, false, full);
  ASSERT_EQ(press.outcome, Outcome::kDragStarted);
  EXPECT_EQ(press.band.left, 0);
  EXPECT_EQ(press.band.right, 0);
  // Pixel row 10 reads 0.4, but the column stays 0 however far right the pointer goes.
  const ProspectiveNode pointer = editor.PointerAt(60, 10, full);
  EXPECT_EQ(pointer.column, 0.0);
  EXPECT_NEAR(pointer.frequency, 0.4, 1e-12);
  EXPECT_TRUE(editor.ReleaseAt(60, 10, full));
  EXPECT_EQ(editor.Line().Node(0).position, 0.0);
  EXPECT_NEAR(editor.Line().Node(0).value, 0.4, 1e-12);
}

TEST(RidgeLineEditor, WithoutADragThePointerIsWhereAClickWouldAddANode) {
  const Scale map = ZoomedMap();
  const RidgeLineEditor editor = ThreeNodes(map);
  // Pixel (180, 60) reads column 1180 and frequency (50 - 60) / 100 = -0.1.
  const ProspectiveNode pointer = editor.PointerAt(180, 60, map);
  EXPECT_EQ(pointer.draggedNode, -1);
  EXPECT_NEAR(pointer.column, 1180, 1e-9);
  EXPECT_NEAR(pointer.frequency, -0.1, 1e-12);
}

TEST(RidgeLineEditor, DeletingTheLineEmptiesItAndEndsTheDrag) {
  const Scale map = ZoomedMap();
  RidgeLineEditor editor = ThreeNodes(map);
  // A press right on the node at (150, 70) starts dragging node 2.
  editor.PressAt(150, 70, false, map);
  ASSERT_EQ(editor.DraggedNode(), 2);
  editor.DeleteLine();
  EXPECT_TRUE(editor.Line().Empty());
  EXPECT_EQ(editor.DraggedNode(), -1);
}

}  // namespace
}  // namespace vorenta
