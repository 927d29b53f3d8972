/*
 * Builds the Signal tab's widgets and drives its charts, mouse input and commands. Both charts are
 * kept on one horizontal range by SetHorizontalRange, which also recomputes the tick steps from
 * the first chart. Each plot box has two sets of mouse handlers. The normal set grabs or Ctrl-sets
 * the selection markers and shows the hover cursor. A press elsewhere installs the drag set; its
 * release zooms according to the current tool and restores the normal set, while the pan tool
 * moves the view during the drag itself. The scroll bar's value is the first chart's left edge
 * minus CropStart.
 */
#include "ui/signal_tab/signal_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/number_format.h"
#include "core/signal_store.h"
#include "ui/widgets/page_builder.h"
#include "ui/widgets/paint_box.h"
#include "ui/services/platform.h"
#include "ui/widgets/proportional_splitter.h"
#include "ui/signal_tab/signal_plot.h"

namespace vorenta {

namespace {

// A press within ten pixels' worth of samples of a marker grabs that marker.
constexpr int kMarkerGrabPixels = 10;
// While dragged, the start stays at least 10 samples before the end, and the end at least 10 after
// the start.
constexpr int kMarkerGapSamples = 10;
// A drag must move more than 3 pixels along an axis before it zooms along it.
constexpr int kZoomThresholdPixels = 3;

}  // namespace

SignalView::SignalView(QWidget* page, Platform& platform)
    : QObject(page), SignalChart1(nullptr), SignalChart2(nullptr), platform_(platform) {
  QVBoxLayout* layout = TightColumn(page);
  BuildToolBar(page);
  layout->addWidget(page->findChild<QWidget*>("ToolBar1"));

  splitter2_ = new ProportionalSplitter("Splitter2", 0.5, page);
  QWidget* panel2 = AddPanel(nullptr, "Panel2", splitter2_);
  QWidget* panel5 = AddPanel(nullptr, "Panel5", splitter2_);
  panel2->setMinimumHeight(10);
  panel5->setMinimumHeight(10);
  paintBox1_ = new PaintBox("PaintBox1", panel2);
  paintBox3_ = new PaintBox("PaintBox3", panel5);
  TightColumn(panel2)->addWidget(paintBox1_);
  TightColumn(panel5)->addWidget(paintBox3_);
  splitter2_->addWidget(panel2);
  splitter2_->addWidget(panel5);
  layout->addWidget(splitter2_, 1);

  QWidget* panel14 = AddPanel(nullptr, "Panel14", page);
  panel14->setFixedHeight(19);
  paintBox9_ = new PaintBox("PaintBox9", panel14);
  TightColumn(panel14)->addWidget(paintBox9_);
  layout->addWidget(panel14);

  BuildCommandPanel(page);
  layout->addWidget(page->findChild<QWidget*>("Panel1"));

  // The charts are made once their boxes exist, and RecomputeSteps reads SignalChart1, so it has
  // to come after them.
  SignalChart1 = Chart(paintBox1_);
  SignalChart2 = Chart(paintBox3_);
  RecomputeSteps();

  paintBox1_->OnPaint = [this](QPainter& painter) { PaintPlot(painter, 0); };
  paintBox3_->OnPaint = [this](QPainter& painter) { PaintPlot(painter, 1); };
  paintBox9_->OnPaint = [this](QPainter& painter) { PaintStrip(painter); };
  paintBox1_->OnOverlay = [this](QPainter& painter) { PaintBand(painter, 0); };
  paintBox3_->OnOverlay = [this](QPainter& painter) { PaintBand(painter, 1); };
  // Only the first plot's resize updates the steps, the scroll bar and the strip, because both
  // charts share the horizontal range and the strip follows chart 1.
  paintBox1_->OnResize = [this] {
    SignalChart1.FitToSurface();
    RecomputeSteps();
    UpdateScrollBar();
    paintBox9_->Invalidate();
  };
  paintBox3_->OnResize = [this] { SignalChart2.FitToSurface(); };
  // Both plots start in the normal mouse mode; a press away from the markers swaps in the drag
  // handlers for that plot.
  InstallNormalHandlers(0);
  InstallNormalHandlers(1);
}

void SignalView::BuildToolBar(QWidget* page) {
  QHBoxLayout* toolLayout = AddToolBar(nullptr, "ToolBar1", page);
  std::array<QToolButton*, 5> buttons{};
  for (int i = 0; i < 5; ++i) {
    buttons[static_cast<std::size_t>(i)] =
        AddToolButton(toolLayout, QString("ToolButton%1").arg(i + 1), toolLayout->parentWidget());
  }
  toolLayout->addStretch(1);
  tools_ = new ViewToolGroup(buttons, Tool::Horizontal, this);
  tools_->ShowAll = [this] { ShowWhole(); };
}

void SignalView::BuildCommandPanel(QWidget* page) {
  QWidget* panel1 = AddPanel(nullptr, "Panel1", page);
  panel1->setFixedHeight(81);
  auto* panelLayout = new QVBoxLayout(panel1);
  panelLayout->setContentsMargins(0, 0, 0, 4);
  scrollBar1_ = new QScrollBar(Qt::Horizontal, panel1);
  scrollBar1_->setObjectName("ScrollBar1");
  scrollBar1_->setRange(0, 0);
  scrollBar1_->setSingleStep(10);
  scrollBar1_->setPageStep(100);
  scrollBar1_->setEnabled(false);
  connect(scrollBar1_, &QScrollBar::valueChanged, this, [this](int position) { ScrollBarChange(position); });
  panelLayout->addWidget(scrollBar1_);

  auto* row = new QHBoxLayout();
  row->setContentsMargins(8, 4, 8, 0);
  const auto addButton = [&](const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), panel1);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
  };
  const auto addField = [&](const char* labelName, const char* caption, const char* editName) {
    auto* label = new QLabel(QString::fromUtf8(caption), panel1);
    label->setObjectName(labelName);
    auto* edit = new QLineEdit("0", panel1);
    edit->setObjectName(editName);
    edit->setMaximumWidth(100);
    row->addWidget(label);
    row->addWidget(edit);
    return edit;
  };
  connect(addButton("Button1", "Open"), &QPushButton::clicked, this, &SignalView::OpenClicked);
  connect(addButton("Button2", "Create signal"), &QPushButton::clicked, this, &SignalView::CreateSignalClicked);
  connect(addButton("Button3", "Crop"), &QPushButton::clicked, this, [this] { CropClick(); });
  connect(addButton("Button5", "Save"), &QPushButton::clicked, this, &SignalView::SaveClicked);
  row->addSpacing(16);
  startEdit_ = addField("Label1", "Start:", "Edit3");
  endEdit_ = addField("Label2", "End:", "Edit4");
  connect(startEdit_, &QLineEdit::returnPressed, this, [this] { SelectClick(); });
  connect(endEdit_, &QLineEdit::returnPressed, this, [this] { SelectClick(); });
  connect(addButton("Button6", "Select"), &QPushButton::clicked, this, [this] { SelectClick(); });
  connect(addButton("Button7", "Select all"), &QPushButton::clicked, this, [this] { SelectAllClick(); });
  row->addStretch(1);
  panelLayout->addLayout(row);
  panelLayout->addStretch(1);
}

// A loaded signal of length 0 counts as none: nothing is painted and the scroll bar stays
// disabled.
bool SignalView::HasSignal() const { return SignalLoaded && SignalLength > 0; }

void SignalView::Repaint() {
  paintBox1_->Invalidate();
  paintBox3_->Invalidate();
  paintBox9_->Invalidate();
}

void SignalView::RecomputeSteps() {
  SignalSteps = SampleAxisTickSteps(SignalChart1.XMax() - SignalChart1.XMin(), SignalChart1.Width());
}

void SignalView::SetHorizontalRange(double a, double b) {
  SignalChart1.SetXRange(a, b);
  SignalChart2.SetXRange(a, b);
  RecomputeSteps();
}

void SignalView::FitVerticalRanges(std::int32_t from, std::int32_t to) {
  const auto [low1, high1] = FittedExtremes(Channel1, from, to);
  const auto [low2, high2] = FittedExtremes(Channel2, from, to);
  SignalChart1.SetYRange(low1, high1);
  SignalChart2.SetYRange(low2, high2);
}

void SignalView::ShowSelectionInFields() {
  startEdit_->setText(QString::number(SelectionStart));
  endEdit_->setText(QString::number(SelectionEnd));
}

void SignalView::ShowNewSignal(bool channel1Present, bool channel2Present) {
  SignalLoaded = true;
  const bool both = channel2Present && channel1Present;
  // The first pane shows unless only channel 2 exists, so with neither channel it still shows
  // alone; a share of 0 is used for a single pane.
  splitter2_->ShowPanes(channel1Present || !channel2Present, channel2Present);
  splitter2_->SetShare(both ? 0.5 : 0.0);
  ShowSelectionInFields();
  ResetSignalView();
  FitSelectionPlots();
}

void SignalView::ResetSignalView() {
  SignalChart1.FitToSurface();
  SignalChart2.FitToSurface();
  SetHorizontalRange(SelectionStart, SelectionEnd);
  FitVerticalRanges(SelectionStart, SelectionEnd);
  UpdateScrollBar();
  Repaint();
}

void SignalView::FitSelectionPlots() { Q_EMIT SelectionChanged(true); }

void SignalView::UpdateScrollBar() {
  // Blocks valueChanged so that setting the range and value here does not call ScrollBarChange and
  // move the view again.
  const QSignalBlocker blocker(scrollBar1_);
  // With Width 800 and XScale 2 the span is 400 samples; CropStart 0 and CropEnd 1000 then give
  // last 600 and the range 0..600. A zero scale gives a span of 0 instead of dividing by it.
  const double span = SignalChart1.XScale() > 0 ? SignalChart1.Width() / SignalChart1.XScale() : 0.0;
  const int last = TruncToInt(CropEnd - span);
  if (HasSignal() && CropStart < last) {
    scrollBar1_->setRange(0, last - CropStart);
    scrollBar1_->setValue(TruncToInt(SignalChart1.XAt(0) - CropStart));
    scrollBar1_->setEnabled(true);
  } else {
    scrollBar1_->setRange(0, 0);
    scrollBar1_->setEnabled(false);
  }
}

void SignalView::ScrollByWheel(int delta) {
  if (!scrollBar1_->isEnabled()) return;
  scrollBar1_->setValue(std::clamp(scrollBar1_->value() + delta, scrollBar1_->minimum(), scrollBar1_->maximum()));
}

void SignalView::ScrollBarChange(int position) {
  // Keeps the shown span and moves its left edge to CropStart plus the bar's value: span 400,
  // CropStart 100 and value 50 show 150..550.
  const double span = SignalChart1.XMax() - SignalChart1.XMin();
  const double left = static_cast<double>(CropStart) + position;
  SetHorizontalRange(left, left + span);
  Repaint();
}

void SignalView::ShowWhole() {
  if (!HasSignal()) return;
  SetHorizontalRange(CropStart, CropEnd);
  FitVerticalRanges(CropStart, CropEnd);
  UpdateScrollBar();
  Repaint();
}

void SignalView::SelectClick() {
  Select(ReadInteger(startEdit_->text().toStdString()), ReadInteger(endEdit_->text().toStdString()));
  // The fields show what was selected: clamped to the crop range, in order.
  ShowSelectionInFields();
  Q_EMIT SelectionChanged(false);
  Repaint();
}

void SignalView::SelectAllClick() {
  SelectAll();
  ShowSelectionInFields();
  Q_EMIT SelectionChanged(false);
  Repaint();
}

void SignalView::CropClick() {
  // A refused crop leaves the view as it was; otherwise the spectrum tab is refitted first, and
  // then the view shows the whole new crop range.
  if (!Crop()) return;
  FitSelectionPlots();
  SetHorizontalRange(CropStart, CropEnd);
  FitVerticalRanges(CropStart, CropEnd);
  UpdateScrollBar();
  Repaint();
}

void SignalView::PaintPlot(QPainter& painter, int plot) {
  if (!HasSignal()) return;
  Chart& chart = ChartOf(plot);
  chart.FitToSurface();
  const SignalClass& channel = plot == 0 ? Channel1 : Channel2;
  PaintSignalPlot(painter, chart,
                  SignalPlotData{channel.Values(), static_cast<std::int64_t>(SignalLength), SelectionStart,
                                 SelectionEnd, SignalSteps});
}

void SignalView::PaintStrip(QPainter& painter) {
  if (!HasSignal()) return;
  Scale axis = SignalChart1;
  PaintSampleStrip(painter, axis, paintBox9_->width(), paintBox9_->height(), SignalSteps);
}

void SignalView::PaintBand(QPainter& painter, int plot) {
  // Only the plot being dragged paints a figure, and only after DragMove has seen a move with a
  // button held.
  if (drag_.plot != plot || !drag_.band) return;
  const PaintBox* box = Plot(plot);
  switch (tools_->Current()) {
    case Tool::Box:
      PaintRubberBand(painter, drag_.press, drag_.last, true);
      break;
    // The horizontal tool marks the current x with a full-height line and the vertical tool marks
    // the current y with a full-width line; pan shows nothing.
    case Tool::Horizontal:
      PaintRubberBand(painter, QPoint(drag_.last.x(), 0), QPoint(drag_.last.x(), box->height() - 1), false);
      break;
    case Tool::Vertical:
      PaintRubberBand(painter, QPoint(0, drag_.last.y()), QPoint(box->width() - 1, drag_.last.y()), false);
      break;
    case Tool::Pan:
      break;
  }
}

void SignalView::InstallNormalHandlers(int plot) {
  PaintBox* box = Plot(plot);
  box->OnMouseDown = [this, plot](QMouseEvent& event) { MouseDown(plot, event); };
  box->OnMouseMove = [this, plot](QMouseEvent& event) { MouseMove(plot, event); };
  box->OnMouseUp = [this, plot](QMouseEvent& event) { MouseUp(plot, event); };
}

void SignalView::InstallDragHandlers(int plot) {
  PaintBox* box = Plot(plot);
  box->OnMouseMove = [this, plot](QMouseEvent& event) { DragMove(plot, event); };
  box->OnMouseUp = [this, plot](QMouseEvent& event) { DragUp(plot, event); };
}

double SignalView::Tolerance(const Chart& chart) const {
  // Ten pixels are converted to samples, positive whatever the axis direction: at 0.5 samples per
  // pixel the tolerance is 5 samples.
  return std::fabs(chart.XAt(kMarkerGrabPixels) - chart.XAt(0));
}

QPoint SignalView::LimitToPlot(int plot, QPoint point) const {
  const PaintBox* box = Plot(plot);
  // max(0, size - 1) keeps std::clamp's upper bound at least as large as its lower bound for a box
  // of zero size.
  return QPoint(std::clamp(point.x(), 0, std::max(0, box->width() - 1)),
                std::clamp(point.y(), 0, std::max(0, box->height() - 1)));
}

void SignalView::MouseDown(int plot, QMouseEvent& event) {
  if (!HasSignal()) return;
  Chart& chart = ChartOf(plot);
  const double tolerance = Tolerance(chart);
  const double x = chart.XAt(event.position().toPoint().x());
  // The start is tested first, so when both markers are within reach the start is grabbed; the
  // grabbed marker jumps to the pressed sample at once.
  if (std::fabs(x - SelectionStart) < tolerance) {
    drag_.startMarker = true;
    Plot(plot)->setCursor(Qt::SizeHorCursor);
    SelectionStart = TruncToInt(x);
    startEdit_->setText(QString::number(SelectionStart));
  } else if (std::fabs(x - SelectionEnd) < tolerance) {
    drag_.endMarker = true;
    Plot(plot)->setCursor(Qt::SizeHorCursor);
    SelectionEnd = TruncToInt(x);
    endEdit_->setText(QString::number(SelectionEnd));
  } else if (platform_.IsLeftControlDown() || platform_.IsRightControlDown()) {
    if (platform_.IsLeftControlDown()) SelectionStart = TruncToInt(x);
    if (platform_.IsRightControlDown()) SelectionEnd = TruncToInt(x);
  } else {
    // A press elsewhere begins a zoom or pan drag on this plot; band stays false until the pointer
    // moves with a button held.
    drag_.plot = plot;
    drag_.press = drag_.last = LimitToPlot(plot, event.position().toPoint());
    drag_.band = false;
    InstallDragHandlers(plot);
  }
}

void SignalView::MouseMove(int plot, QMouseEvent& event) {
  if (!HasSignal()) return;
  Chart& chart = ChartOf(plot);
  const int width = Plot(plot)->width();
  int column = event.position().toPoint().x();
  if (drag_.startMarker) {
    // The start stays at least 10 samples before the end, inside the box and not before CropStart,
    // and is truncated: with the end at 500, dragging to sample 495 gives 490.
    column = std::min(column, chart.Column(static_cast<double>(SelectionEnd) - kMarkerGapSamples));
    column = std::clamp(column, 0, width);
    SelectionStart = std::max(CropStart, TruncToInt(chart.XAt(column)));
    startEdit_->setText(QString::number(SelectionStart));
    Repaint();
  } else if (drag_.endMarker) {
    // The end is limited to the column of CropEnd and kept 10 samples after the start; adding 0.5
    // rounds to the nearest sample, and then CropEnd caps it.
    const int right = std::clamp(chart.Column(CropEnd), 0, width);
    column = std::max(column, chart.Column(static_cast<double>(SelectionStart) + kMarkerGapSamples));
    column = std::clamp(column, 0, right);
    SelectionEnd = std::min(CropEnd, TruncToInt(chart.XAt(column) + 0.5));
    endEdit_->setText(QString::number(SelectionEnd));
    Repaint();
  } else {
    const double tolerance = Tolerance(chart);
    const double x = chart.XAt(column);
    // Both boxes get the cursor, since the markers stand at the same samples in both plots.
    const bool nearMarker = std::fabs(x - SelectionStart) < tolerance || std::fabs(x - SelectionEnd) < tolerance;
    const Qt::CursorShape shape = nearMarker ? Qt::SizeHorCursor : Qt::ArrowCursor;
    paintBox1_->setCursor(shape);
    paintBox3_->setCursor(shape);
  }
}

// Runs only after a marker press or a Ctrl-click, because a drag replaces this handler; the fields
// show the final values and the spectrum plots are refitted to the selection.
void SignalView::MouseUp(int, QMouseEvent&) {
  if (!HasSignal()) return;
  drag_.startMarker = false;
  drag_.endMarker = false;
  ShowSelectionInFields();
  FitSelectionPlots();
  Repaint();
}

void SignalView::DragMove(int plot, QMouseEvent& event) {
  const QPoint point = LimitToPlot(plot, event.position().toPoint());
  if (tools_->Current() == Tool::Pan) {
    Chart& chart = ChartOf(plot);
    // Dragging right makes dx negative and moves the range left, so the data follows the pointer.
    const double dx = chart.XAt(drag_.last.x()) - chart.XAt(point.x());
    const double dy = chart.YAt(drag_.last.y()) - chart.YAt(point.y());
    double left = chart.XMin() + dx;
    double right = chart.XMax() + dx;
    // The range is slid back inside the crop range while keeping its width: with crop 0..1000, a
    // range of 950..1050 becomes 900..1000.
    if (left < CropStart) {
      right += CropStart - left;
      left = CropStart;
    }
    if (right > CropEnd) {
      left -= right - CropEnd;
      right = CropEnd;
    }
    chart.SetRanges(left, chart.YMin() + dy, right, chart.YMax() + dy);
    OtherChart(plot).SetXRange(left, right);
    RecomputeSteps();
    drag_.last = point;
    Repaint();
    return;
  }
  // In the zoom modes a move without a button held is ignored; with a button held, only this
  // plot's overlay is redrawn.
  if (event.buttons() == Qt::NoButton) return;
  drag_.last = point;
  drag_.band = true;
  Plot(plot)->update();
}

void SignalView::DragUp(int plot, QMouseEvent& event) {
  const QPoint point = LimitToPlot(plot, event.position().toPoint());
  Chart& chart = ChartOf(plot);
  const bool wide = std::abs(point.x() - drag_.press.x()) > kZoomThresholdPixels;
  const bool tall = std::abs(point.y() - drag_.press.y()) > kZoomThresholdPixels;
  const Tool tool = tools_->Current();
  // The box tool needs both extents above 3 pixels and then zooms both axes: a 40 x 2 pixel drag
  // zooms nothing with it, but zooms horizontally with the horizontal tool.
  const bool horizontal = (tool == Tool::Box && wide && tall) || (tool == Tool::Horizontal && wide);
  const bool vertical = (tool == Tool::Box && wide && tall) || (tool == Tool::Vertical && tall);
  if (horizontal) {
    // A horizontal zoom applies to both charts through SetHorizontalRange; a vertical zoom applies
    // only to the dragged chart.
    const auto [left, right] = LimitTimeZoom(chart.XAt(drag_.press.x()), chart.XAt(point.x()));
    SetHorizontalRange(left, right);
  }
  if (vertical) chart.SetYRange(chart.YAt(drag_.press.y()), chart.YAt(point.y()));
  // The drag ends in every case, however small, and the normal handlers return; the scroll bar is
  // updated last because the span may have changed.
  drag_.plot = -1;
  drag_.band = false;
  InstallNormalHandlers(plot);
  Repaint();
  UpdateScrollBar();
}

}  // namespace vorenta
