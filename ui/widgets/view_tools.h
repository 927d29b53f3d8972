#pragma once
// The zoom and pan machine of a plot: a group of five tool buttons (box
// zoom, horizontal zoom, vertical zoom, show all, pan) and, per chart, the
// drag that the group's mode gives a meaning to, with its rubber band drawn
// in not-xor mode over the cached plot. The owner supplies what differs
// between plots: when the mouse counts, the read-outs, the pan limits and
// what follows a change of range.

#include <QObject>
#include <QPoint>
#include <array>
#include <functional>
#include <utility>

#include "ui/plotting/chart.h"

class QMouseEvent;
class QToolButton;

namespace vorenta {

class PaintBox;

enum class ViewTool { Box = 1, Horizontal = 2, Vertical = 3, Pan = 5 };

// Buttons 1, 2, 3 and 5 are modes, exactly one of them down; button 4 runs
// ShowAll, which the owner may replace at any time.
class ViewToolGroup : public QObject {
  Q_OBJECT

 public:
  ViewToolGroup(const std::array<QToolButton*, 5>& buttons, ViewTool initial, QObject* parent);

  ViewTool Current() const { return tool_; }
  void SetTool(ViewTool tool);
  QToolButton* Button(int number) const { return buttons_[static_cast<std::size_t>(number - 1)]; }

  std::function<void()> ShowAll;

 private:
  std::array<QToolButton*, 5> buttons_;
  ViewTool tool_;
};

struct ChartDragHooks {
  // False while the plot has nothing to show: the mouse is then ignored.
  std::function<bool()> active;
  // The pointer is over the plot at data point (x, y), hovering or dragging.
  std::function<void(double x, double y)> hover;
  // Brings a panned chart back within its limits (shifting, width kept).
  std::function<void(Chart& chart)> limitPan;
  // The chart's ranges changed (zoom or pan): steps and repaint.
  std::function<void()> changed;
  // Widens a zoom of the x axis that is too narrow to show (none: any width).
  std::function<std::pair<double, double>(double x1, double x2)> limitXZoom = nullptr;
};

// The drag machine of one chart in a group.
class ChartDrag : public QObject {
  Q_OBJECT

 public:
  ChartDrag(PaintBox* box, Chart& chart, const ViewToolGroup& group, ChartDragHooks hooks, QObject* parent);

  // Drags of at most this many pixels along an axis do not zoom it.
  static constexpr int kZoomThresholdPixels = 3;

 private:
  void Down(QMouseEvent& event);
  void Move(QMouseEvent& event);
  void Up(QMouseEvent& event);
  void PaintBand(QPainter& painter) const;
  QPoint Limit(QPoint point) const;

  PaintBox* box_;
  Chart& chart_;
  const ViewToolGroup& group_;
  ChartDragHooks hooks_;
  bool dragging_ = false;
  QPoint press_;
  QPoint last_;
};

// Shifts low .. high (width kept) so that low >= lowest and, when given,
// high <= highest; the lower limit wins when both cannot hold.
void ShiftIntoLimits(double& low, double& high, double lowest, double highest);

}  // namespace vorenta
