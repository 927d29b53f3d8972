/*
 * Keeps share_ in step with handle drags and reapplies it through ApplyShare on resize, SetShare
 * and ShowPanes. The splitter manages only two panes; with any other count, these methods do
 * nothing.
 */
#include "ui/widgets/proportional_splitter.h"

namespace vorenta {

ProportionalSplitter::ProportionalSplitter(const QString& objectName, double share, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), share_(share) {
  setObjectName(objectName);
  setHandleWidth(3);
  // Dragging cannot collapse either pane to zero height.
  setChildrenCollapsible(false);
  connect(this, &QSplitter::splitterMoved, this, [this] {
    const QList<int> heights = sizes();
    if (heights.size() == 2 && heights[0] + heights[1] > 0) {
      // For example, heights 300 and 100 store a share of 0.75.
      share_ = static_cast<double>(heights[0]) / (heights[0] + heights[1]);
    }
  });
}

void ProportionalSplitter::SetShare(double share) {
  share_ = share;
  ApplyShare();
}

void ProportionalSplitter::ShowPanes(bool first, bool second) {
  if (count() != 2) return;
  widget(0)->setVisible(first);
  widget(1)->setVisible(second);
  ApplyShare();
}

void ProportionalSplitter::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  ApplyShare();
}

void ProportionalSplitter::ApplyShare() {
  if (count() != 2 || !(share_ > 1e-10)) return;
  // With one pane hidden the visible pane takes all the height, and the stored share is kept for
  // when both are shown again.
  if (widget(0)->isHidden() || widget(1)->isHidden()) return;
  const QList<int> heights = sizes();
  const int total = heights[0] + heights[1];
  if (total <= 0) return;
  // Truncation gives the remainder to the second pane; for example, total 401 with share 0.5 gives
  // 200 and 201.
  const int first = static_cast<int>(total * share_);
  setSizes({first, total - first});
}

}  // namespace vorenta
