// The navigation of the time-frequency image: the view tools, pan, show
// all, "1:1", the strips kept under the image's columns, and the read-outs.

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstring>

#include "core/number_format.h"
#include "core/signal_store.h"
#include "timefreq/current_analysis.h"
#include "timefreq/matrix_csv.h"
#include "ui/widgets/paint_box.h"
#include "ui/timefreq_tab/tf_image_view.h"
#include "ui/timefreq_tab/tf_run.h"
#include "ui/widgets/view_tools.h"

namespace vorenta {

// Sets up the view tools on the page's buttons and a ChartDrag that moves tfMap_. Every change the
// drag reports reaches ViewChanged through hooks.changed.
void TfImageView::InstallNavigation() {
  tools_ = new ViewToolGroup(page_.ViewTools, ViewTool::Vertical, this);
  tools_->ShowAll = [this] { ShowAll(); };
  ChartDragHooks hooks;
  hooks.active = [] { return SignalLength > 0; };
  // Hovering shows the read-outs for the column and normalised frequency under the mouse.
  hooks.hover = [this](double column, double frequency) { ShowReadoutsAt(column, frequency); };
  hooks.limitPan = [](Chart& chart) {
    const FTA& analysis = *CurrentAnalysis;
    if (analysis.Columns <= 0) return;
    double left = chart.XMin();
    double right = chart.XMax();
    double low = chart.YMin();
    double high = chart.YMax();
    ShiftIntoLimits(left, right, 0, analysis.Columns - 1);
    ShiftIntoLimits(low, high, analysis.FreqMin, analysis.FreqMax);
    chart.SetRanges(left, low, right, high);
  };
  hooks.changed = [this] { ViewChanged(); };
  // The drag is created with this view as parent and changes tfMap_ directly; cellMap_ and the
  // strips are brought in line afterwards in ViewChanged.
  new ChartDrag(page_.Image, tfMap_, *tools_, std::move(hooks), this);
  // A pan drag shifts the picture at every move and renders it once, at the
  // release.
  const PaintBox::MouseHandler down = page_.Image->OnMouseDown;
  const PaintBox::MouseHandler up = page_.Image->OnMouseUp;
  page_.Image->OnMouseDown = [this, down](QMouseEvent& event) {
    // Only a left-button press with the pan tool starts a pan; any other press leaves panning_
    // false, so changes render.
    panning_ = event.button() == Qt::LeftButton && tools_->Current() == ViewTool::Pan;
    tfMap_.FitToSurface();
    panBefore_ = tfMap_;
    down(event);
  };
  page_.Image->OnMouseUp = [this, up](QMouseEvent& event) {
    panning_ = false;
    up(event);
  };
  connect(page_.OneToOne, &QPushButton::clicked, this, [this] { OneToOne(); });
}

void TfImageView::SyncCellMap() {
  const FTA& analysis = *CurrentAnalysis;
  const double span = analysis.FreqMax - analysis.FreqMin;
  cellMap_.SetXRange(tfMap_.XMin(), tfMap_.XMax());
  // Both guards keep the division and the row scale finite.
  if (analysis.Rows > 1 && span > 0) {
    const auto row = [&](double f) { return (f - analysis.FreqMin) / span * (analysis.Rows - 1); };
    cellMap_.SetYRange(row(tfMap_.YMin()), row(tfMap_.YMax()));
  } else {
    cellMap_.SetYRange(0, std::max(0, analysis.Rows - 1));
  }
}

void TfImageView::AlignStrips() {
  const FTA& analysis = *CurrentAnalysis;
  if (analysis.Columns <= 0) return;
  tfMap_.FitToSurface();
  // TruncToInt puts both strip ends on whole columns before they are turned into samples.
  const double left = TruncToInt(tfMap_.XAt(-ImageOffset()));
  const double right = TruncToInt(tfMap_.XAt(page_.Image->width() - 1));
  for (Chart* strip : {&stripMap1_, &stripMap2_}) {
    strip->SetXRange(analysis.Step * left + analysis.FirstSample, analysis.Step * right + analysis.FirstSample);
  }
}

void TfImageView::ViewChanged() {
  // The order matters: the strips align to the new tfMap_, the steps read the new strip range, and
  // the render reads the synced cellMap_.
  SyncCellMap();
  AlignStrips();
  RecomputeSteps();
  RepaintScales();
  if (panning_) {
    ShiftBitmap(panBefore_);
    panBefore_ = tfMap_;
    RepaintStrips();
    return;
  }
  RenderImage();
}

void TfImageView::ShiftBitmap(const Scale& before) {
  tfMap_.FitToSurface();
  // Both offsets are measured in tfMap_ fitted to the image as it is now.
  const int dx = tfMap_.Column(before.XMin());
  const int dy = tfMap_.Row(before.YMax());
  // With no movement of a whole pixel, nothing is copied or repainted.
  if (dx == 0 && dy == 0) return;
  // The copy keeps the size and format of bitmap_ before it is filled.
  QImage shifted = bitmap_;
  shifted.fill(255);
  const int width = bitmap_.width();
  for (int row = 0; row < bitmap_.height(); ++row) {
    const int source = row - dy;
    // Rows whose source lies outside the old picture stay white.
    if (source < 0 || source >= bitmap_.height()) continue;
    const int from = std::max(0, -dx);
    const int to = std::min(width, width - dx);
    if (from >= to) continue;
    std::memcpy(shifted.scanLine(row) + from + dx, bitmap_.constScanLine(source) + from,
                static_cast<std::size_t>(to - from));
  }
  bitmap_ = shifted;
  page_.Image->Invalidate();
}

void TfImageView::ShowAll() {
  const FTA& analysis = *CurrentAnalysis;
  tfMap_.SetRanges(0, analysis.FreqMin, std::max(0, analysis.Columns - 1), analysis.FreqMax);
  panning_ = false;
  ViewChanged();
}

void TfImageView::OneToOne() {
  const FTA& analysis = *CurrentAnalysis;
  // Both maps are fitted first, because the centre column comes from tfMap_ and the centre row
  // from cellMap_.
  for (Chart* map : {&cellMap_, &tfMap_}) map->FitToSurface();
  const int w = page_.Image->width();
  const int h = page_.Image->height();
  double g = tfMap_.XAt(w / 2) - w / 2;
  double columnEnd = g + w - 1;
  ShiftIntoLimits(g, columnEnd, 0, analysis.Columns - 1);
  double low = analysis.FreqMin;
  double high = analysis.FreqMax;
  // Only grid estimators have matrix rows to match to pixels, and a single row gives no row
  // spacing to use.
  if (LayoutOfMethod(run_.Method()) == ResultLayout::kGrid && analysis.Rows > 1) {
    // One row per pixel around the centre row; the top row wins over the
    // bottom one when the matrix is lower than the image.
    double t = cellMap_.YAt(h / 2) - ((h - 1) - h / 2);
    t = std::max(t, 0.0);
    // If the rows run out before the image top, the window slides down so its top is the last row.
    if (t + h - 1 > analysis.Rows - 1) t = analysis.Rows - h;
    const double perRow = (analysis.FreqMax - analysis.FreqMin) / (analysis.Rows - 1);
    low = analysis.FreqMin + t * perRow;
    high = low + (h - 1) * perRow;
  }
  // The x range spans w - 1 columns across w pixels, one column per pixel.
  tfMap_.SetRanges(g, low, g + w - 1, high);
  panning_ = false;
  ViewChanged();
}

void TfImageView::ShowReadouts(QPoint pixel) {
  tfMap_.FitToSurface();
  ShowReadoutsAt(tfMap_.XAt(pixel.x()), tfMap_.YAt(pixel.y()));
}

std::array<QLabel*, 4> TfImageView::Readouts() const {
  return {page_.FrequencyCaption, page_.FrequencyReadout, page_.TimeCaption, page_.TimeReadout};
}

void TfImageView::ShowReadoutsAt(double column, double frequency) {
  const FTA& analysis = *CurrentAnalysis;
  page_.FrequencyReadout->setText(QString::fromStdString(FormatFloat("0.######", frequency * SamplingRate())));
  page_.TimeReadout->setText(
      QString::fromStdString(FormatFloat("0", static_cast<double>(TruncToInt(column)) * analysis.Step + analysis.FirstSample)));
  for (QLabel* label : Readouts()) label->show();
}

void TfImageView::HideReadouts() {
  for (QLabel* label : Readouts()) label->hide();
}

bool TfImageView::eventFilter(QObject* watched, QEvent* event) {
  // Enter events on the watched parameter panel hide the four labels; other events pass through
  // unchanged.
  if (event->type() == QEvent::Enter) HideReadouts();
  return QObject::eventFilter(watched, event);
}

}  // namespace vorenta
