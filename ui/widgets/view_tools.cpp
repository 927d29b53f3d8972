/*
 * ViewToolGroup makes five tool buttons act as a radio set of view tools. Button 4 is instead a
 * one-shot ShowAll command. ChartDrag takes over a PaintBox's mouse and overlay handlers and turns
 * left-button drags into zoom or pan changes on a Chart, following the group's current tool and
 * reporting through ChartDragHooks. During a drag, Move updates the rubber band that PaintBand
 * draws over the cached plot. Up converts the press and release pixels into chart values and sets
 * the ranges.
 */
#include "ui/widgets/view_tools.h"

#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "ui/widgets/paint_box.h"
#include "ui/plotting/plot_kit.h"
#include "ui/widgets/tool_icons.h"

namespace vorenta {

ViewToolGroup::ViewToolGroup(const std::array<QToolButton*, 5>& buttons, ViewTool initial, QObject* parent)
    : QObject(parent), buttons_(buttons), tool_(initial) {
  for (int number = 1; number <= 5; ++number) {
    QToolButton* button = Button(number);
    button->setIcon(SignalToolIcon(number));
    // Button 4 stays uncheckable and never changes the current tool; ShowAll may be left empty.
    if (number == 4) {
      connect(button, &QToolButton::clicked, this, [this] {
        if (ShowAll) ShowAll();
      });
      continue;
    }
    button->setCheckable(true);
    // The cast relies on each ViewTool's integer value being its button number, as SetTool's
    // comparison also does.
    const auto tool = static_cast<ViewTool>(number);
    connect(button, &QToolButton::clicked, this, [this, tool] { SetTool(tool); });
  }
  SetTool(initial);
}

void ViewToolGroup::SetTool(ViewTool tool) {
  tool_ = tool;
  for (int number = 1; number <= 5; ++number) {
    // Exactly the button of the current tool ends up checked.
    if (number != 4) Button(number)->setChecked(number == static_cast<int>(tool));
  }
}

ChartDrag::ChartDrag(PaintBox* box, Chart& chart, const ViewToolGroup& group, ChartDragHooks hooks, QObject* parent)
    : QObject(parent), box_(box), chart_(chart), group_(group), hooks_(std::move(hooks)) {
  // These assignments replace any handlers the box had before.
  box_->OnMouseDown = [this](QMouseEvent& event) { Down(event); };
  box_->OnMouseMove = [this](QMouseEvent& event) { Move(event); };
  box_->OnMouseUp = [this](QMouseEvent& event) { Up(event); };
  box_->OnOverlay = [this](QPainter& painter) { PaintBand(painter); };
}

QPoint ChartDrag::Limit(QPoint point) const {
  // max(0, ...) keeps the clamp range valid for a zero-size box.
  return QPoint(std::clamp(point.x(), 0, std::max(0, box_->width() - 1)),
                std::clamp(point.y(), 0, std::max(0, box_->height() - 1)));
}

void ChartDrag::Down(QMouseEvent& event) {
  if (!hooks_.active() || event.button() != Qt::LeftButton) return;
  dragging_ = true;
  press_ = last_ = Limit(event.position().toPoint());
}

void ChartDrag::Move(QMouseEvent& event) {
  if (!hooks_.active()) return;
  // Hover readouts use the raw point, which may lie outside the box; during a drag the point is
  // clamped to the box.
  const QPoint point = dragging_ ? Limit(event.position().toPoint()) : event.position().toPoint();
  // The chart is refitted to the surface before pixels become values, here and in Up.
  chart_.FitToSurface();
  if (hooks_.hover) hooks_.hover(chart_.XAt(point.x()), chart_.YAt(point.y()));
  if (!dragging_) return;
  if (group_.Current() == ViewTool::Pan) {
    // The range moves by the value difference since the last move, so the content follows the
    // mouse. For example, XAt(last) 10 and XAt(point) 12 shift the range by -2. last_ is updated
    // so each move applies only its own step.
    const double dx = chart_.XAt(last_.x()) - chart_.XAt(point.x());
    const double dy = chart_.YAt(last_.y()) - chart_.YAt(point.y());
    chart_.SetRanges(chart_.XMin() + dx, chart_.YMin() + dy, chart_.XMax() + dx, chart_.YMax() + dy);
    if (hooks_.limitPan) hooks_.limitPan(chart_);
    last_ = point;
    hooks_.changed();
    return;
  }
  last_ = point;
  box_->update();
}

void ChartDrag::Up(QMouseEvent& event) {
  if (!dragging_) return;
  dragging_ = false;
  const QPoint release = Limit(event.position().toPoint());
  const ViewTool tool = group_.Current();
  // A click or a small drag zooms nothing, but changed() is still called.
  const bool wide = std::abs(release.x() - press_.x()) > kZoomThresholdPixels;
  const bool tall = std::abs(release.y() - press_.y()) > kZoomThresholdPixels;
  chart_.FitToSurface();
  // The box tool needs both sizes past the threshold; a drag only 3 pixels tall leaves both axes
  // unchanged.
  const bool zoomX = (tool == ViewTool::Box && wide && tall) || (tool == ViewTool::Horizontal && wide);
  const bool zoomY = (tool == ViewTool::Box && wide && tall) || (tool == ViewTool::Vertical && tall);
  const double x1 = chart_.XAt(press_.x());
  const double x2 = chart_.XAt(release.x());
  const double y1 = chart_.YAt(press_.y());
  const double y2 = chart_.YAt(release.y());
  if (zoomX) {
    const auto [left, right] = hooks_.limitXZoom ? hooks_.limitXZoom(x1, x2) : std::pair{x1, x2};
    chart_.SetXRange(left, right);
  }
  if (zoomY) chart_.SetYRange(y1, y2);
  hooks_.changed();
  box_->update();
}

void ChartDrag::PaintBand(QPainter& painter) const {
  if (!dragging_) return;
  switch (group_.Current()) {
    case ViewTool::Box:
      PaintRubberBand(painter, press_, last_, true);
      break;
    case ViewTool::Horizontal:
      // The horizontal tool marks the current x with a vertical line, and the vertical tool marks
      // the current y with a horizontal line.
      PaintRubberBand(painter, QPoint(last_.x(), 0), QPoint(last_.x(), box_->height() - 1), false);
      break;
    case ViewTool::Vertical:
      PaintRubberBand(painter, QPoint(0, last_.y()), QPoint(box_->width() - 1, last_.y()), false);
      break;
    case ViewTool::Pan:
      break;
  }
}

// Moves a range into bounds, keeping its width where it fits; for example, 8 .. 12 within 0 .. 10
// becomes 6 .. 10. A wider range ends with low at lowest: -2 .. 14 becomes -6 .. 10, then 0 .. 16.
void ShiftIntoLimits(double& low, double& high, double lowest, double highest) {
  if (high > highest) {
    low -= high - highest;
    high = highest;
  }
  if (low < lowest) {
    high += lowest - low;
    low = lowest;
  }
}

}  // namespace vorenta
