/*
 * Turns pixel presses and releases into ridge line edits through tfMap. dragged_ carries the
 * pressed node from PressAt to ReleaseAt, and PointerAt yields the coordinates a release or click
 * would use.
 */
#include "timefreq/ridge_line_editor.h"

namespace vorenta {

RidgeLineEditor::Press RidgeLineEditor::PressAt(int x, int y, bool deleteMode, const Scale& tfMap) {
  const double column = tfMap.XAt(x);
  const double frequency = tfMap.YAt(y);
  if (line_.Empty()) {
    const int added = line_.Add(column, frequency);
    return {added < 0 ? PressOutcome::kNothing : PressOutcome::kAddedAnchor, added, {}};
  }
  const int near = NodeNear(line_, tfMap, x, y);
  // The condition near > 0 spares the anchor, so a delete-mode press on it starts a drag instead.
  if (near > 0 && deleteMode) {
    line_.Delete(near);
    dragged_ = -1;
    return {PressOutcome::kDeleted, near, {}};
  }
  if (near >= 0) {
    dragged_ = near;
    return {PressOutcome::kDragStarted, near, DragBand(line_, near, tfMap)};
  }
  const int added = line_.Add(column, frequency);
  return {added < 0 ? PressOutcome::kNothing : PressOutcome::kAdded, added, {}};
}

bool RidgeLineEditor::ReleaseAt(int x, int y, const Scale& tfMap) {
  if (dragged_ < 0) return false;
  // The anchor always takes the column of pixel 0.
  const double column = tfMap.XAt(dragged_ == 0 ? 0 : x);
  line_.Move(dragged_, column, tfMap.YAt(y));
  dragged_ = -1;
  return true;
}

ProspectiveNode RidgeLineEditor::PointerAt(int x, int y, const Scale& tfMap) const {
  return {tfMap.XAt(dragged_ == 0 ? 0 : x), tfMap.YAt(y), dragged_};
}

}  // namespace vorenta
