#include "ui/timefreq_tab/tf_image_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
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
#include "ui/widgets/paint_box.h"
#include "ui/timefreq_tab/tf_scales.h"
#include "ui/timefreq_tab/tf_strip_plot.h"
#include "ui/timefreq_tab/tf_run.h"

namespace vorenta {

namespace {

constexpr int kRedrawTicks = 30;

template <class Widget>
Widget* Named(QWidget* page, const char* name) {
  return page->findChild<Widget*>(QString::fromLatin1(name));
}

// The brightness and contrast fields' percentage as a bar position:
// trunc((value * 0.01 - 0.5) * 510), the value limited to 0 .. 100.
int BarPositionOfPercent(const QString& text) {
  const double value = std::clamp(ReadDecimal(text.toStdString()), 0.0, 100.0);
  return static_cast<int>((value * 0.01 - 0.5) * 510);
}

}  // namespace

QImage GreyPicture(const ImageFTA& raster) {
  QImage picture(std::max(1, raster.Width()), std::max(1, raster.Height()), QImage::Format_Indexed8);
  QList<QRgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = qRgb(i, i, i);
  picture.setColorTable(palette);
  picture.fill(255);
  for (int row = 0; row < raster.Height(); ++row) {
    std::memcpy(picture.scanLine(row), raster[row], static_cast<std::size_t>(raster.Width()));
  }
  return picture;
}

TfImageView::TfImageView(QWidget* page, Platform& platform, const Maps& maps, const TimeFrequencyRun& run,
                         const PhaseMeter& meter, QTimer* timer, QObject* parent)
    : QObject(parent), page_(page), platform_(platform), maps_(maps), run_(run), meter_(meter), timer_(timer),
      paintBox5_(Named<PaintBox>(page, "PaintBox5")), paintBox10_(Named<PaintBox>(page, "PaintBox10")),
      paintBox11_(Named<PaintBox>(page, "PaintBox11")), strip1_(Named<PaintBox>(page, "PaintBox3_8")),
      strip2_(Named<PaintBox>(page, "PaintBox3_13")), amax_(Named<QLineEdit>(page, "Edit11")),
      amin_(Named<QLineEdit>(page, "Edit12")), fs_(Named<QLineEdit>(page, "Edit3_13")),
      brightnessField_(Named<QLineEdit>(page, "Edit7")), contrastField_(Named<QLineEdit>(page, "Edit8")),
      brightness_(Named<QScrollBar>(page, "ScrollBar3")), contrast_(Named<QScrollBar>(page, "ScrollBar4")) {
  const char* readouts[] = {"Label3_25", "Label21", "Label3_26", "Label22"};
  for (int i = 0; i < 4; ++i) readoutLabels_[i] = Named<QLabel>(page, readouts[i]);
  bitmap_ = GreyPicture(image_);
  InstallPainting();
  InstallNavigation();
  InstallFields(page);
  RecomputeSteps();
}

void TfImageView::InstallPainting() {
  paintBox5_->OnPaint = [this](QPainter& painter) {
    painter.fillRect(paintBox5_->rect(), Qt::white);
    painter.drawImage(0, 0, bitmap_);
    if (PaintLine) PaintLine(painter);
  };
  paintBox10_->setToolTip(QString::fromUtf8("Шкала времени (в отсчетах)"));
  paintBox11_->setToolTip(QString::fromUtf8("Шкала частот (Fд=1)"));
  paintBox10_->OnPaint = [this](QPainter& painter) {
    if (SignalLength == 0) return;
    PaintTimeScale(painter, maps_.strip1, ImageOffset(), maps_.stripSteps, paintBox10_->width(),
                   paintBox10_->height());
  };
  paintBox11_->OnPaint = [this](QPainter& painter) {
    if (SignalLength == 0) return;
    maps_.tfMap.FitToSurface();
    PaintFrequencyScale(painter, maps_.tfMap, SamplingRate(), maps_.frequencySteps, paintBox11_->width(),
                        paintBox11_->height());
  };
  strip1_->OnPaint = [this](QPainter& painter) { PaintStrip(painter, 0); };
  strip2_->OnPaint = [this](QPainter& painter) { PaintStrip(painter, 1); };
  paintBox5_->OnResize = [this] {
    ScheduleRedraw();
    AlignStrips();
    RecomputeSteps();
    RepaintScales();
  };
  connect(timer_, &QTimer::timeout, this, [this] { TimerTick(); });
}

void TfImageView::InstallFields(QWidget* page) {
  connect(fs_, &QLineEdit::textChanged, this, [this] {
    RecomputeSteps();
    paintBox11_->Invalidate();
  });
  connect(brightness_, &QScrollBar::valueChanged, this, [this](int position) {
    brightnessField_->setText(QString::number((position * 100 + 25500) / 510));
    ScheduleRedraw();
  });
  connect(contrast_, &QScrollBar::valueChanged, this, [this](int position) {
    contrastField_->setText(QString::number(position));
    ScheduleRedraw();
  });
  const auto takePercent = [this](QLineEdit* field, QScrollBar* bar) {
    connect(field, &QLineEdit::editingFinished, this, [this, field, bar] {
      const QSignalBlocker quiet(bar);
      bar->setValue(BarPositionOfPercent(field->text()));
      RenderImage();
    });
  };
  takePercent(brightnessField_, brightness_);
  takePercent(contrastField_, contrast_);
  Named<QWidget>(page, "Panel8")->installEventFilter(this);
}

double TfImageView::SamplingRate() const { return EffectiveSamplingRate(ReadDecimal(fs_->text().toStdString())); }

GreyMapping TfImageView::Grey() const {
  GreyMapping grey;
  grey.Amax = ReadDecimal(amax_->text().toStdString());
  grey.Amin = ReadDecimal(amin_->text().toStdString());
  grey.Brightness = brightness_->value();
  grey.Contrast = contrast_->value();
  return grey;
}

void TfImageView::ScheduleRedraw() {
  redrawCountdown_ = kRedrawTicks;
  timer_->start();
}

void TfImageView::TimerTick() {
  if (--redrawCountdown_ > 0) return;
  redrawCountdown_ = kRedrawTicks;
  timer_->stop();
  RenderImage();
}

void TfImageView::RenderImage() {
  // A running estimator writes the matrices: the picture waits for its end.
  if (run_.State() == TfRunState::Running) return;
  RunGuarded(platform_, paintBox5_->window(), [this] { RenderRaster(); });
  RepaintStrips();
}

void TfImageView::RenderRaster() {
  for (Chart* map : {&maps_.cellMap, &maps_.tfMap}) map->FitToSurface();
  const FTA& analysis = *CurrentAnalysis;
  if (analysis.Columns <= 0) return;
  const GreyMapping grey = Grey();
  if (LayoutOfMethod(run_.Method()) == ResultLayout::kComponents) {
    RenderPoints(analysis, maps_.cellMap, maps_.tfMap, grey, image_);
  } else {
    RenderDense(analysis, maps_.cellMap, grey, image_);
  }
  bitmap_ = GreyPicture(image_);
  ++renderCount_;
  paintBox5_->Invalidate();
}

void TfImageView::RepaintStrips() {
  strip1_->Invalidate();
  strip2_->Invalidate();
}

void TfImageView::RepaintScales() {
  paintBox10_->Invalidate();
  paintBox11_->Invalidate();
}

void TfImageView::PaintStrip(QPainter& painter, int channel) {
  if (SignalLength == 0) return;
  Chart& map = channel == 0 ? maps_.strip1 : maps_.strip2;
  map.FitToSurface();
  const SignalClass& samples = channel == 0 ? Channel1 : Channel2;
  PaintTfStrip(painter, map,
               TfStripData{samples.Values(), SignalLength, maps_.stripSteps, meter_.Model(), meter_.ModelStart(),
                           SelectionEnd, channel == 1});
}

const TfImageView::Maps& TfImageView::MapsInUse() {
  for (Chart* map : {&maps_.cellMap, &maps_.tfMap}) map->FitToSurface();
  return maps_;
}

int TfImageView::ImageOffset() const {
  return paintBox5_->mapTo(page_, QPoint(0, 0)).x() - strip1_->mapTo(page_, QPoint(0, 0)).x();
}

void TfImageView::RecomputeSteps() {
  maps_.frequencySteps = ChooseTickSteps((maps_.tfMap.YMax() - maps_.tfMap.YMin()) * SamplingRate(),
                                         paintBox5_->height(), ValueAxisSteps());
  maps_.stripSteps = SampleAxisTickSteps(maps_.strip1.XMax() - maps_.strip1.XMin(), paintBox5_->width());
}

void TfImageView::NewSignal() {
  for (auto [map, channel] : {std::pair{&maps_.strip1, &Channel1}, std::pair{&maps_.strip2, &Channel2}}) {
    const std::span<const double> values = channel->Values();
    double low = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
    double high = values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    FitRange(low, high);
    map->SetYRange(low, high);
  }
  if (CurrentAnalysis->Columns > 0) {
    AlignStrips();
  } else {
    for (Chart* map : {&maps_.strip1, &maps_.strip2}) map->SetXRange(SelectionStart, SelectionEnd);
  }
  RecomputeSteps();
  RepaintScales();
  RepaintStrips();
}

}  // namespace vorenta
