#pragma once
// The mouse rules of editing the ridge line, for pointer positions in the
// pixels of the image's frequency mapping (TfMap): what a press does (the
// anchor on an empty line, delete or drag a node under the pointer, or add
// one), where a released node lands, and the pointer as the prospective
// node of the refit while the pointer moves. The tab forwards its events
// here and draws; the rules live and are tested in one place.

#include "core/scale.h"
#include "timefreq/phase_meter.h"
#include "timefreq/ridge_line.h"
#include "timefreq/ridge_line_pixels.h"

namespace vorenta {

class RidgeLineEditor {
 public:
  const RidgeLine& Line() const { return line_; }
  // The node being dragged, -1 for none.
  int DraggedNode() const { return dragged_; }

  enum class PressOutcome {
    kAddedAnchor,  // the line was empty: its anchor at column 0
    kAdded,        // a node where the pointer is
    kDeleted,      // delete mode on a node other than the anchor
    kDragStarted,  // a node under the pointer; confine the pointer to `band`
    kNothing,      // left of every node: nothing is added there
  };
  struct Press {
    PressOutcome outcome = PressOutcome::kNothing;
    int node = -1;     // the node added, deleted or dragged
    PixelBand band{};  // kDragStarted: the pixel columns the pointer may take
  };
  // A left-button press at pixel (x, y) while editing.
  Press PressAt(int x, int y, bool deleteMode, const Scale& tfMap);

  // The button released at (x, y) after a drag: the dragged node takes the
  // frequency under the pointer and the column under it (the anchor: the
  // column of the image's left edge, pixel 0), within its neighbours. No
  // node is dragged afterwards. False when none was.
  bool ReleaseAt(int x, int y, const Scale& tfMap);

  // The pointer at (x, y) as the prospective node of the refit: replacing
  // the dragged node, or where a click would add one. The column is the
  // one a release or a click there gives, so the model under the pointer is
  // the model after the click.
  ProspectiveNode PointerAt(int x, int y, const Scale& tfMap) const;

  // Editing ended (Shift or Caps Lock released): no node dragged.
  void StopDragging() { dragged_ = -1; }
  // "Delete line": no nodes, no node dragged.
  void DeleteLine() {
    line_.Clear();
    dragged_ = -1;
  }

 private:
  RidgeLine line_;
  int dragged_ = -1;
};

}  // namespace vorenta
