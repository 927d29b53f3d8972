#include "timefreq/ridge_line_editor.h"

#include <gtest/gtest.h>

namespace vorenta {
namespace {

using Outcome = RidgeLineEditor::PressOutcome;

// A 201 x 101 image over columns 1000 .. 1200 and frequencies -0.5 .. 0.5:
// pixel x is column 1000 + x, pixel row y is frequency (50 - y) / 100.
Scale ZoomedMap() {
  Scale map;
  map.SetWidth(201);
  map.SetHeight(101);
  map.SetRanges(1000, -0.5, 1200, 0.5);
  return map;
}

// A 201 x 101 image over columns 0 .. 200: pixel x is column x.
Scale FullMap() {
  Scale map;
  map.SetWidth(201);
  map.SetHeight(101);
  map.SetRanges(0, -0.5, 200, 0.5);
  return map;
}

// The anchor (pressed anywhere) and nodes at pixels x = 50 and x = 150.
RidgeLineEditor ThreeNodes(const Scale& map) {
  RidgeLineEditor editor;
  EXPECT_EQ(editor.PressAt(120, 40, false, map).outcome, Outcome::kAddedAnchor);
  EXPECT_EQ(editor.PressAt(50, 30, false, map).outcome, Outcome::kAdded);
  EXPECT_EQ(editor.PressAt(150, 70, false, map).outcome, Outcome::kAdded);
  return editor;
}

TEST(RidgeLineEditor, TheFirstPressPlacesTheAnchorAtColumnZeroWithTheFrequencyUnderThePointer) {
  const Scale map = ZoomedMap();
  RidgeLineEditor editor;
  const RidgeLineEditor::Press press = editor.PressAt(120, 40, false, map);
  EXPECT_EQ(press.outcome, Outcome::kAddedAnchor);
  EXPECT_EQ(press.node, 0);
  EXPECT_EQ(editor.Line().Node(0).position, 0.0);
  EXPECT_NEAR(editor.Line().Node(0).value, 0.1, 1e-12);
}

TEST(RidgeLineEditor, APressAwayFromTheNodesAddsOneThere) {
  const Scale map = ZoomedMap();
  RidgeLineEditor editor = ThreeNodes(map);
  const RidgeLineEditor::Press press = editor.PressAt(100, 50, false, map);
  EXPECT_EQ(press.outcome, Outcome::kAdded);
  EXPECT_EQ(press.node, 2);  // between the nodes at columns 1050 and 1150
  EXPECT_NEAR(editor.Line().Node(2).position, 1100, 1e-9);
  EXPECT_NEAR(editor.Line().Node(2).value, 0.0, 1e-12);
  EXPECT_EQ(editor.Line().Count(), 4);
}

TEST(RidgeLineEditor, DeleteModeRemovesTheNodeUnderThePointerButNeverTheAnchor) {
  const Scale map = ZoomedMap();
  RidgeLineEditor editor = ThreeNodes(map);
  const RidgeLineEditor::Press deleted = editor.PressAt(52, 31, true, map);
  EXPECT_EQ(deleted.outcome, Outcome::kDeleted);
  EXPECT_EQ(deleted.node, 1);
  EXPECT_EQ(editor.Line().Count(), 2);
  // Delete mode away from a node adds one, as a plain press does.
  EXPECT_EQ(editor.PressAt(100, 50, true, map).outcome, Outcome::kAdded);
  EXPECT_EQ(editor.Line().Count(), 3);
  // On the anchor, delete mode drags instead.
  RidgeLineEditor whole;
  const Scale full = FullMap();
  whole.PressAt(0, 50, false, full);
  const RidgeLineEditor::Press onAnchor = whole.PressAt(1, 51, true, full);
  EXPECT_EQ(onAnchor.outcome, Outcome::kDragStarted);
  EXPECT_EQ(onAnchor.node, 0);
  EXPECT_EQ(whole.Line().Count(), 1);
}

TEST(RidgeLineEditor, ADraggedNodeIsConfinedAndLandsWithinItsNeighbours) {
  const Scale map = ZoomedMap();
  RidgeLineEditor editor = ThreeNodes(map);
  const RidgeLineEditor::Press press = editor.PressAt(149, 72, false, map);
  ASSERT_EQ(press.outcome, Outcome::kDragStarted);
  EXPECT_EQ(press.node, 2);
  EXPECT_EQ(press.band.left, 51);
  EXPECT_EQ(press.band.right, 200);
  EXPECT_EQ(editor.DraggedNode(), 2);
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
  EXPECT_FALSE(editor.ReleaseAt(30, 20, map));
}

TEST(RidgeLineEditor, TheAnchorMovesOnlyVerticallyToTheLeftEdgesColumn) {
  const Scale full = FullMap();
  RidgeLineEditor editor;
  editor.PressAt(0, 50, false, full);
  editor.PressAt(80, 50, false, full);
  const RidgeLineEditor::Press press = editor.PressAt(0, 49, false, full);
  ASSERT_EQ(press.outcome, Outcome::kDragStarted);
  EXPECT_EQ(press.band.left, 0);
  EXPECT_EQ(press.band.right, 0);
  const ProspectiveNode pointer = editor.PointerAt(60, 10, full);
  EXPECT_EQ(pointer.column, 0.0);
  EXPECT_NEAR(pointer.frequency, 0.4, 1e-12);
  EXPECT_TRUE(editor.ReleaseAt(60, 10, full));
  EXPECT_EQ(editor.Line().Node(0).position, 0.0);
  EXPECT_NEAR(editor.Line().Node(0).value, 0.4, 1e-12);
}

TEST(RidgeLineEditor, APressLeftOfEveryNodeAddsNothingAndDeletingTheLineEmptiesIt) {
  const Scale map = ZoomedMap();
  RidgeLineEditor editor = ThreeNodes(map);
  // Pixel -1500 is column -500, left of the anchor's column 0.
  const RidgeLineEditor::Press press = editor.PressAt(-1500, 40, false, map);
  EXPECT_EQ(press.outcome, Outcome::kNothing);
  EXPECT_EQ(press.node, -1);
  EXPECT_EQ(editor.Line().Count(), 3);
  editor.PressAt(150, 70, false, map);  // drags the last node
  ASSERT_EQ(editor.DraggedNode(), 2);
  editor.DeleteLine();
  EXPECT_TRUE(editor.Line().Empty());
  EXPECT_EQ(editor.DraggedNode(), -1);
}

}  // namespace
}  // namespace vorenta
