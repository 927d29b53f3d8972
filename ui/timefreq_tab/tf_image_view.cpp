/*
 * Drives the tab's time-frequency image. The constructor hooks paint, resize, timer, field and
 * navigation callbacks onto the page's widgets. Every view change ends in ViewChanged, which
 * brings cellMap_ and the strip ranges in line with tfMap_ and then either shifts the bitmap
 * during a pan or calls RenderImage. RenderImage skips while a run writes the matrices; otherwise
 * RenderRaster fills image_ with the method's renderer and turns it into bitmap_, which the
 * image's paint handler draws. Resizes and bar moves go through ScheduleRedraw, a countdown on the
 * shared timer that folds a burst into one render.
 */
#include "ui/timefreq_tab/tf_image_view.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "core/number_format.h"
#include "core/signal_store.h"
#include "timefreq/current_analysis.h"
#include "timefreq/matrix_csv.h"
#include "timefreq/phase_meter.h"
#include "ui/services/error_display.h"
#include "ui/timefreq_tab/tf_grey_picture.h"
#include "ui/timefreq_tab/tf_run.h"
#include "ui/timefreq_tab/tf_scales.h"
#include "ui/timefreq_tab/tf_strip_plot.h"
#include "ui/widgets/paint_box.h"
#include "ui/widgets/view_tools.h"

namespace vorenta {

namespace {

// Timer ticks a scheduled render waits. Every ScheduleRedraw sets the countdown back to this, so
// in a burst of resizes only the last one leads to a render.
constexpr int kRedrawTicks = 30;

// The brightness and contrast fields' percentage as a bar position:
// trunc((value * 0.01 - 0.5) * 510), the value limited to 0 .. 100.
int BarPositionOfPercent(const QString& text) {
  const double value = std::clamp(ReadDecimal(text.toStdString()), 0.0, 100.0);
  // Worked values: 0 gives -255, 50 gives 0 and 100 gives 255, the ends and middle of the
  // brightness bar. The cast truncates toward zero, so 50.1 gives trunc(0.51) = 0.
  return static_cast<int>((value * 0.01 - 0.5) * 510);
}

}  // namespace

// Keeps references to the platform, run and meter, so these must outlive the view. The install
// steps attach callbacks that all capture this.
TfImageView::TfImageView(const TimeFrequencyPage& page, Platform& platform, const TimeFrequencyRun& run,
                         const PhaseMeter& meter, QTimer* timer, QObject* parent)
    : QObject(parent), page_(page), platform_(platform), run_(run), meter_(meter), timer_(timer),
      cellMap_(page.Image), tfMap_(page.Image), stripMap1_(page.RealStrip), stripMap2_(page.ImaginaryStrip) {
  // Before the first run the frequency scale shows the start-up
  // estimator's range, not the mapping's default 0 .. 1.
  tfMap_.SetYRange(CurrentAnalysis->FreqMin, CurrentAnalysis->FreqMax);
  // The paint handler draws bitmap_ from the first repaint on, so it is built here from the
  // default-constructed raster.
  bitmap_ = GreyPicture(image_);
  InstallPainting();
  InstallNavigation();
  InstallFields();
  // Runs last because the frequency steps read the range just set on tfMap_ and the Fs field.
  RecomputeSteps();
}

void TfImageView::InstallPainting() {
  // Paints white first, then the bitmap at the origin, then the ridge line on top. Where bitmap_
  // is smaller than the widget, or empty, the white shows.
  page_.Image->OnPaint = [this](QPainter& painter) {
    painter.fillRect(page_.Image->rect(), Qt::white);
    painter.drawImage(0, 0, bitmap_);
    if (PaintLine) PaintLine(painter);
  };
  page_.TimeScale->setToolTip(QString::fromUtf8("Шкала времени (в отсчетах)"));
  page_.FrequencyScale->setToolTip(QString::fromUtf8("Шкала частот (Fд=1)"));
  page_.TimeScale->OnPaint = [this](QPainter& painter) {
    // The scales and strips stay blank until a signal is loaded.
    if (SignalLength == 0) return;
    // Uses the strips' sample map. That map starts at the strips' left edge, and ImageOffset moves
    // it to where this scale starts, under the image.
    PaintTimeScale(painter, stripMap1_, ImageOffset(), stripSteps_, page_.TimeScale->width(),
                   page_.TimeScale->height());
  };
  page_.FrequencyScale->OnPaint = [this](QPainter& painter) {
    if (SignalLength == 0) return;
    // Fitted at every paint, since the image height may have changed since the last fit.
    tfMap_.FitToSurface();
    PaintFrequencyScale(painter, tfMap_, SamplingRate(), frequencySteps_, page_.FrequencyScale->width(),
                        page_.FrequencyScale->height());
  };
  page_.RealStrip->OnPaint = [this](QPainter& painter) { PaintStrip(painter, 0); };
  page_.ImaginaryStrip->OnPaint = [this](QPainter& painter) { PaintStrip(painter, 1); };
  // Only the raster render is deferred; strip ranges, tick steps and scales follow the new size at
  // once.
  page_.Image->OnResize = [this] {
    ScheduleRedraw();
    AlignStrips();
    RecomputeSteps();
    RepaintScales();
  };
  connect(timer_, &QTimer::timeout, this, [this] { TimerTick(); });
}

void TfImageView::InstallFields() {
  // tfMap_ stays in normalised frequency, so a new Fs only relabels the frequency scale and
  // changes its steps; the raster is not rendered again.
  connect(page_.SamplingRate, &QLineEdit::textChanged, this, [this] {
    RecomputeSteps();
    page_.FrequencyScale->Invalidate();
  });
  connect(page_.Brightness, &QScrollBar::valueChanged, this, [this](int position) {
    // Inverse of BarPositionOfPercent: -255 gives 0, 0 gives 50 and 255 gives 100. Integer
    // division truncates, so position 1 gives 25600 / 510 = 50.
    page_.BrightnessField->setText(QString::number((position * 100 + 25500) / 510));
    ScheduleRedraw();
  });
  connect(page_.Contrast, &QScrollBar::valueChanged, this, [this](int position) {
    page_.ContrastField->setText(QString::number(position));
    ScheduleRedraw();
  });
  const auto takePercent = [this](QLineEdit* field, QScrollBar* bar) {
    connect(field, &QLineEdit::editingFinished, this, [this, field, bar] {
      // Blocks the bar's valueChanged, so setting the bar neither rewrites the field nor schedules
      // a deferred redraw. The render below happens at once instead.
      const QSignalBlocker quiet(bar);
      bar->setValue(BarPositionOfPercent(field->text()));
      RenderImage();
    });
  };
  takePercent(page_.BrightnessField, page_.Brightness);
  takePercent(page_.ContrastField, page_.Contrast);
  // Typed clip levels apply at once; with "AutoColor" on a run overwrites
  // them anyway.
  for (QLineEdit* level : {page_.Amax, page_.Amin}) {
    connect(level, &QLineEdit::editingFinished, this, [this] { RenderImage(); });
  }
  // Enter events on the panel reach eventFilter, which hides the read-outs.
  page_.ParameterPanel->installEventFilter(this);
}

// The read-outs and the frequency scale multiply normalised frequencies by this value.
double TfImageView::SamplingRate() const { return EffectiveSamplingRate(ReadDecimal(page_.SamplingRate->text().toStdString())); }

// Reads the widgets at every call, so a render always uses the fields as they are now. The clip
// levels are free text parsed by ReadDecimal.
GreyMapping TfImageView::Grey() const {
  GreyMapping grey;
  grey.Amax = ReadDecimal(page_.Amax->text().toStdString());
  grey.Amin = ReadDecimal(page_.Amin->text().toStdString());
  grey.Brightness = page_.Brightness->value();
  grey.Contrast = page_.Contrast->value();
  return grey;
}

void TfImageView::ScheduleRedraw() {
  // Each call restarts the full countdown, so the render comes kRedrawTicks ticks after the last
  // call.
  redrawCountdown_ = kRedrawTicks;
  timer_->start();
}

void TfImageView::TimerTick() {
  // With the countdown at 30, the 30th tick reaches 0 and renders; earlier ticks only count down.
  if (--redrawCountdown_ > 0) return;
  // Resets the countdown and stops the timer, so the timer stays idle until the next
  // ScheduleRedraw.
  redrawCountdown_ = kRedrawTicks;
  timer_->stop();
  RenderImage();
}

void TfImageView::RenderImage() {
  // A running estimator writes the matrices: the picture waits for its end.
  if (run_.State() == TfRunState::Running) return;
  // bitmap_ is only replaced after the renderer returns. An error handled by RunGuarded, such as
  // one from the grey mapping, therefore leaves the old picture on screen.
  RunGuarded(platform_, page_.Image->window(), [this] { RenderRaster(); });
  RepaintStrips();
}

void TfImageView::RenderRaster() {
  // The renderers read the maps' pixel size, so the maps are fitted to the image before anything
  // else.
  FitMapsToImage();
  const FTA& analysis = *CurrentAnalysis;
  // With no result yet, bitmap_ keeps what it had.
  if (analysis.Columns <= 0) return;
  const GreyMapping grey = Grey();
  // The bar appears with the first finished band and is painted at once:
  // no events run in the middle of a render.
  QProgressBar* bar = page_.Progress;
  // Takes thousandths, matching the bar's 0 .. 1000 range.
  const auto progress = [bar](int permille) {
    if (!bar->isVisible()) {
      bar->show();
      // Activating the layout gives the newly shown bar its geometry now, because the event loop
      // does not run before the repaint.
      bar->parentWidget()->layout()->activate();
    }
    bar->setValue(permille);
    // repaint() paints synchronously; update() would wait for an event loop that does not run
    // during the render.
    bar->repaint();
  };
  // Its destructor hides the bar on every way out of this method, including an exception from a
  // renderer.
  const struct HideBar {
    QProgressBar* bar;
    ~HideBar() { bar->hide(); }
  } hideAtEnd{bar};
  // Component methods place points using both maps; grid methods fill the raster through cellMap_
  // alone.
  if (LayoutOfMethod(run_.Method()) == ResultLayout::kComponents) {
    RenderPoints(analysis, cellMap_, tfMap_, grey, image_, progress);
  } else {
    RenderDense(analysis, cellMap_, grey, image_, progress);
  }
  bitmap_ = GreyPicture(image_);
  // Counts finished renders only; the early return or an exception above leaves the count
  // unchanged.
  ++renderCount_;
  page_.Image->Invalidate();
}

void TfImageView::RepaintStrips() {
  page_.RealStrip->Invalidate();
  page_.ImaginaryStrip->Invalidate();
}

void TfImageView::RepaintScales() {
  page_.TimeScale->Invalidate();
  page_.FrequencyScale->Invalidate();
}

void TfImageView::PaintStrip(QPainter& painter, int channel) {
  if (SignalLength == 0) return;
  // Channel 0 is the real strip (Channel1, stripMap1_) and channel 1 the imaginary one (Channel2,
  // stripMap2_). The last TfStripData flag is true only for the imaginary strip.
  Chart& map = channel == 0 ? stripMap1_ : stripMap2_;
  map.FitToSurface();
  const SignalClass& samples = channel == 0 ? Channel1 : Channel2;
  PaintTfStrip(painter, map,
               TfStripData{samples.Values(), SignalLength, stripSteps_, meter_.Model(), meter_.ModelStart(),
                           SelectionEnd, channel == 1});
}

void TfImageView::FitMapsToImage() {
  for (Chart* map : {&cellMap_, &tfMap_}) map->FitToSurface();
}

const Chart& TfImageView::FittedTfMap() {
  tfMap_.FitToSurface();
  return tfMap_;
}

// ImageFrameSource holds references to the analysis and to both maps, so the result must not be
// used after this view or the analysis is gone.
ImageFrameSource TfImageView::FrameSource() {
  FitMapsToImage();
  return {*CurrentAnalysis, run_.Method(), cellMap_, tfMap_, Grey()};
}

int TfImageView::ImageOffset() const {
  QWidget* window = page_.Image->window();
  // The difference of the two left edges in window coordinates. For example, the image at x = 70
  // and the strips at x = 8 give 62.
  return page_.Image->mapTo(window, QPoint(0, 0)).x() - page_.RealStrip->mapTo(window, QPoint(0, 0)).x();
}

void TfImageView::RecomputeSteps() {
  // Frequency ticks cover the visible range in Fs units. For example, 0 .. 0.5 with Fs 1000 is a
  // span of 500 spread over the image height.
  frequencySteps_ = ChooseTickSteps((tfMap_.YMax() - tfMap_.YMin()) * SamplingRate(),
                                         page_.Image->height(), ValueAxisSteps());
  stripSteps_ = SampleAxisTickSteps(stripMap1_.XMax() - stripMap1_.XMin(), page_.Image->width());
}

void TfImageView::NewSignal() {
  for (auto [map, channel] : {std::pair{&stripMap1_, &Channel1}, std::pair{&stripMap2_, &Channel2}}) {
    const std::span<const double> values = channel->Values();
    double low = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    double high = values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    FitRange(low, high);
    map->SetYRange(low, high);
  }
  // With a result, the strips follow the image's columns. Without one, they show the selection and
  // the image is cleared.
  if (CurrentAnalysis->Columns > 0) {
    AlignStrips();
  } else {
    for (Chart* map : {&stripMap1_, &stripMap2_}) map->SetXRange(SelectionStart, SelectionEnd);
    bitmap_ = QImage();
    page_.Image->Invalidate();
  }
  // The strip steps read the sample range just set above.
  RecomputeSteps();
  RepaintScales();
  RepaintStrips();
}

void TfImageView::InstallNavigation() {
  tools_ = new ViewToolGroup(page_.ViewTools, ViewTool::Vertical, this);
  tools_->ShowAll = [this] { ShowAll(); };
  ChartDragHooks hooks;
  hooks.active = [] { return SignalLength > 0; };
  hooks.hover = [this](double column, double frequency) { ShowReadoutsAt(column, frequency); };
  // Keeps a panned view inside columns 0 .. Columns - 1 and FreqMin .. FreqMax by passing each
  // range through ShiftIntoLimits. With no result, the chart is left as it is.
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
  new ChartDrag(page_.Image, tfMap_, *tools_, std::move(hooks), this);
  // A pan drag shifts the picture at every move and renders it once, at the
  // release.
  const PaintBox::MouseHandler down = page_.Image->OnMouseDown;
  // Both handlers are copied after ChartDrag has installed its own, so the wrappers below run the
  // view's steps and then ChartDrag's.
  const PaintBox::MouseHandler up = page_.Image->OnMouseUp;
  page_.Image->OnMouseDown = [this, down](QMouseEvent& event) {
    panning_ = event.button() == Qt::LeftButton && tools_->Current() == ViewTool::Pan;
    tfMap_.FitToSurface();
    // The view at press time, fitted to the current size, is the reference for the first pan
    // shift.
    panBefore_ = tfMap_;
    down(event);
  };
  page_.Image->OnMouseUp = [this, up](QMouseEvent& event) {
    // Cleared before the wrapped handler runs, so a view change reported on release goes to
    // RenderImage rather than to ShiftBitmap.
    panning_ = false;
    up(event);
  };
  connect(page_.OneToOne, &QPushButton::clicked, this, [this] { OneToOne(); });
}

void TfImageView::SyncCellMap() {
  const FTA& analysis = *CurrentAnalysis;
  const double span = analysis.FreqMax - analysis.FreqMin;
  cellMap_.SetXRange(tfMap_.XMin(), tfMap_.XMax());
  if (analysis.Rows > 1 && span > 0) {
    // Maps frequency linearly to matrix row. With FreqMin 0, FreqMax 0.5 and 101 rows, f = 0.25
    // lands at 0.25 / 0.5 * 100 = row 50.
    const auto row = [&](double f) { return (f - analysis.FreqMin) / span * (analysis.Rows - 1); };
    cellMap_.SetYRange(row(tfMap_.YMin()), row(tfMap_.YMax()));
  } else {
    // A single row or a zero span has no slope, so the row range becomes the whole matrix; with no
    // rows it is 0 .. 0.
    cellMap_.SetYRange(0, std::max(0, analysis.Rows - 1));
  }
}

void TfImageView::AlignStrips() {
  const FTA& analysis = *CurrentAnalysis;
  if (analysis.Columns <= 0) return;
  tfMap_.FitToSurface();
  // Pixel -ImageOffset is the strips' left edge in image coordinates, so each strip starts at the
  // column lying under its own edge.
  const double left = TruncToInt(tfMap_.XAt(-ImageOffset()));
  const double right = TruncToInt(tfMap_.XAt(page_.Image->width() - 1));
  for (Chart* strip : {&stripMap1_, &stripMap2_}) {
    // Converts columns to samples. With Step 4 and FirstSample 100, column 10 is sample 140.
    strip->SetXRange(analysis.Step * left + analysis.FirstSample, analysis.Step * right + analysis.FirstSample);
  }
}

void TfImageView::ViewChanged() {
  SyncCellMap();
  AlignStrips();
  RecomputeSteps();
  RepaintScales();
  // During a pan the old bitmap is shifted instead of rendered. panBefore_ then moves on, so the
  // next shift is measured from this one.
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
  // dx and dy are the pixel where the old view's left edge and top now lie. If the old left column
  // now sits at pixel 10, dx = 10 and the picture moves 10 pixels right.
  const int dx = tfMap_.Column(before.XMin());
  const int dy = tfMap_.Row(before.YMax());
  if (dx == 0 && dy == 0) return;
  QImage shifted = bitmap_;
  // 255 is white in the grey bitmap, so areas the shift uncovers show white.
  shifted.fill(255);
  const int width = bitmap_.width();
  for (int row = 0; row < bitmap_.height(); ++row) {
    const int source = row - dy;
    if (source < 0 || source >= bitmap_.height()) continue;
    const int from = std::max(0, -dx);
    // Only pixels that land inside the width are copied. With dx = 10 and width 800, source
    // columns 0 .. 789 go to 10 .. 799; with dx = -10, columns 10 .. 799 go to 0 .. 789.
    const int to = std::min(width, width - dx);
    if (from >= to) continue;
    // The byte count equals the pixel count because the bitmap is 8-bit grey.
    std::memcpy(shifted.scanLine(row) + from + dx, bitmap_.constScanLine(source) + from,
                static_cast<std::size_t>(to - from));
  }
  bitmap_ = shifted;
  page_.Image->Invalidate();
}

void TfImageView::ShowAll() {
  const FTA& analysis = *CurrentAnalysis;
  // Shows every column and FreqMin .. FreqMax; with no columns the x range is 0 .. 0.
  tfMap_.SetRanges(0, analysis.FreqMin, std::max(0, analysis.Columns - 1), analysis.FreqMax);
  // Cleared so ViewChanged renders rather than shifting the bitmap.
  panning_ = false;
  ViewChanged();
}

void TfImageView::OneToOne() {
  const FTA& analysis = *CurrentAnalysis;
  for (Chart* map : {&cellMap_, &tfMap_}) map->FitToSurface();
  const int w = page_.Image->width();
  const int h = page_.Image->height();
  // g is the left column that keeps the centre column in place at one column per pixel. For
  // example, w = 800 and centre column 350 give g = -50 and end 749, which ShiftIntoLimits then
  // moves against 0 .. Columns - 1.
  double g = tfMap_.XAt(w / 2) - w / 2;
  double columnEnd = g + w - 1;
  ShiftIntoLimits(g, columnEnd, 0, analysis.Columns - 1);
  double low = analysis.FreqMin;
  double high = analysis.FreqMax;
  if (LayoutOfMethod(run_.Method()) == ResultLayout::kGrid && analysis.Rows > 1) {
    // One row per pixel around the centre row; the top row wins over the
    // bottom one when the matrix is lower than the image.
    double t = cellMap_.YAt(h / 2) - ((h - 1) - h / 2);
    // t is the bottom row: the centre row minus the pixels below the centre, clamped at row 0.
    t = std::max(t, 0.0);
    // Stops at the last row. When Rows is less than h this makes t negative, and the top row stays
    // at Rows - 1.
    if (t + h - 1 > analysis.Rows - 1) t = analysis.Rows - h;
    const double perRow = (analysis.FreqMax - analysis.FreqMin) / (analysis.Rows - 1);
    // For example, FreqMin 0, FreqMax 0.5 and 1001 rows give 0.0005 per row; t = 100 and h = 600
    // then give 0.05 .. 0.3495.
    low = analysis.FreqMin + t * perRow;
    high = low + (h - 1) * perRow;
  }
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
  // Shows the frequency in Fs units with up to six decimals, and the time as the truncated column
  // turned into a sample number.
  page_.FrequencyReadout->setText(QString::fromStdString(FormatFloat("0.######", frequency * SamplingRate())));
  page_.TimeReadout->setText(
      QString::fromStdString(FormatFloat("0", static_cast<double>(TruncToInt(column)) * analysis.Step + analysis.FirstSample)));
  for (QLabel* label : Readouts()) label->show();
}

void TfImageView::HideReadouts() {
  for (QLabel* label : Readouts()) label->hide();
}

bool TfImageView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) HideReadouts();
  // Returns the base result, so the event still reaches the panel.
  return QObject::eventFilter(watched, event);
}

}  // namespace vorenta
