#include "ui/timefreq_tab/tf_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

#include "core/error.h"
#include "core/number_format.h"
#include "timefreq/analysis_parameters.h"
#include "timefreq/progress_text.h"
#include "ui/services/busy_state.h"
#include "ui/services/error_display.h"
#include "ui/widgets/paint_box.h"
#include "ui/services/platform.h"
#include "ui/timefreq_tab/tf_ridge_line_tool.h"

namespace vorenta {

namespace {

template <class Widget>
Widget* Named(QWidget* page, const char* name) {
  return page->findChild<Widget*>(QString::fromLatin1(name));
}

// A clip level for its field and hint: "0.####", or "0.####E+00" below 0.01.
QString FormatLevel(double value) {
  return QString::fromStdString(FormatFloat(std::fabs(value) >= 0.01 ? "0.####" : "0.####E+00", value));
}

// How often the window's events run during a time-frequency run.
constexpr qint64 kEventIntervalMs = 40;

int FieldInteger(const QLineEdit* field) { return ReadInteger(field->text().toStdString()); }

}  // namespace

TimeFrequencyView::TimeFrequencyView(QWidget* page, Platform& platform, BusyState& busy,
                                     const TfImageView::Maps& maps, QTimer* timer1, QWidget* window)
    : QObject(window), page_(page), platform_(platform), busy_(busy), window_(window), run_(busy),
      methods_(Named<QComboBox>(page, "ComboBox1")), windowSize_(Named<QLineEdit>(page, "Edit5")),
      step_(Named<QSpinBox>(page, "Edit6")), exponents_(Named<QSpinBox>(page, "Edit9")),
      iterations_(Named<QSpinBox>(page, "Edit10")), fftSize_(Named<QLineEdit>(page, "Edit15")),
      signalSpace_(Named<QSpinBox>(page, "Edit16")), upperLabel_(Named<QLabel>(page, "Label24")),
      lowerLabel_(Named<QLabel>(page, "Label25")), run8_(Named<QPushButton>(page, "Button8")),
      stop9_(Named<QPushButton>(page, "Button9")), progress_(Named<QProgressBar>(page, "ProgressBar1")),
      progressText_(Named<QLabel>(page, "Label28")), amax_(Named<QLineEdit>(page, "Edit11")),
      amin_(Named<QLineEdit>(page, "Edit12")) {
  image_ = new TfImageView(page, platform, maps, run_, meter_, timer1, this);
  ridge_ = new RidgeLineTool(page, platform, run_, editor_, meter_, *image_, this);
  connect(methods_, &QComboBox::currentIndexChanged, this, [this] { MethodChanged(); });
  connect(run8_, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(stop9_, &QPushButton::clicked, this, [this] { StopClick(); });
  BuildMenu();
}

TimeFrequencyView::~TimeFrequencyView() = default;

void TimeFrequencyView::BuildMenu() {
  auto* menu = new QMenu(image_->Image());
  menu->setObjectName("PopupMenu_TF");
  autoColor_ = menu->addAction(QStringLiteral("AutoColor"));
  autoColor_->setObjectName("AutoColor");
  autoColor_->setCheckable(true);
  autoColor_->setChecked(true);
  menu->addSeparator();
  connect(menu->addAction(QStringLiteral("CopyImage to Clipboard")), &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { CopyImage(); }); });
  connect(menu->addAction(QStringLiteral("Save image...")), &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { SaveImage(); }); });
  connect(menu->addAction(QStringLiteral("Save matrix...")), &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { SaveMatrix(false); }); });
  connect(menu->addAction(QStringLiteral("Save whole matrix...")), &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { SaveMatrix(true); }); });
  for (const char* name : {"PaintBox5", "PaintBox10", "PaintBox11"}) {
    QWidget* widget = Named<QWidget>(page_, name);
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
  }
}

void TimeFrequencyView::MethodChanged() {
  const int method = methods_->currentIndex();
  if (method < 0 || method > kTfWvs) return;
  const bool grid = method == kTfFourier || method == kTfWignerVille;
  const bool fits = method == kTfSymplex || method == kTfWvs;
  const bool subspace = method == kTfMusic || method == kTfWvMusic;
  upperLabel_->setVisible(!grid);
  exponents_->setEnabled(!grid);
  if (fits || method == kTfPronyModified) upperLabel_->setText(QStringLiteral("Number of exponent:"));
  if (method == kTfArBurg || method == kTfArCovar) upperLabel_->setText(QStringLiteral("AR parameter:"));
  if (subspace) upperLabel_->setText(QStringLiteral("Dimension of the eigenvectors:"));
  iterations_->setVisible(fits);
  signalSpace_->setVisible(subspace);
  fftSize_->setVisible(!fits && !subspace);
  lowerLabel_->setText(fits       ? QStringLiteral("Number of iterations:")
                       : subspace ? QStringLiteral("Dimension of the signal space:")
                                  : QStringLiteral("FFT Size:"));
}

AnalysisParameters TimeFrequencyView::ReadParameters() {
  AnalysisFields fields;
  fields.exponents = exponents_->value();
  fields.windowSize = FieldInteger(windowSize_);
  fields.fftSize = FieldInteger(fftSize_);
  fields.signalSpace = signalSpace_->value();
  fields.iterations = iterations_->value();
  const AnalysisParameters parameters = ReadAnalysisParameters(methods_->currentIndex(), fields);
  exponents_->setValue(parameters.shown.exponents);
  fftSize_->setText(QString::number(parameters.shown.fftSize));
  signalSpace_->setValue(parameters.shown.signalSpace);
  iterations_->setValue(parameters.shown.iterations);
  return parameters;
}

void TimeFrequencyView::RunClick() {
  if (run_.State() == TfRunState::Running) {
    // Button8Click_Continue: reached from the event processing of a report.
    run_.Pause();
    return;
  }
  if (run_.State() == TfRunState::Idle && busy_.Refuse(platform_, window_)) return;
  RunGuarded(platform_, window_, [this] { Execute(); });
}

void TimeFrequencyView::Execute() {
  const bool fresh = run_.State() == TfRunState::Idle;
  const AnalysisParameters parameters = fresh ? ReadParameters() : AnalysisParameters{};
  ShowRunControls(true);
  sinceEvents_.invalidate();
  try {
    if (fresh) {
      run_.Start(parameters, step_->value(),
                 [this](int permille, double elapsed, double remaining) { ShowProgress(permille, elapsed, remaining); });
    } else {
      run_.Continue(step_->value());
    }
  } catch (...) {
    // "Недостаточно памяти": no image; the tab is ready for a new run.
    ShowRunControls(false);
    throw;
  }
  FinishRun();
}

void TimeFrequencyView::ShowProgress(int permille, double elapsed, double remaining) {
  progress_->setValue(permille);
  progressText_->setText(QString::fromStdString(ProgressText(permille, elapsed, remaining)));
  // The only point at which the window reacts during a run (Pause,
  // repaints). A repaint of the window costs milliseconds, so the events run
  // at the first report and then at most every kEventIntervalMs, not at
  // every one of up to 1000 reports.
  if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventIntervalMs) return;
  QApplication::processEvents();
  sinceEvents_.start();
}

void TimeFrequencyView::ShowRunControls(bool running) {
  progress_->setVisible(running);
  progressText_->setVisible(running);
  const bool paused = run_.State() == TfRunState::Paused;
  run8_->setText(running ? QStringLiteral("Pause") : paused ? QStringLiteral("Continue") : QStringLiteral("Run"));
  stop9_->setVisible(!running && paused);
  stop9_->setEnabled(!running && paused);
}

void TimeFrequencyView::FinishRun() {
  ShowRunControls(false);
  ApplyAutoColor();
  image_->ShowAll();
}

void TimeFrequencyView::ApplyAutoColor() {
  const FTA& analysis = *CurrentAnalysis;
  // A run without a single computed window has no value range to show.
  if (!(analysis.ValueMax >= analysis.ValueMin)) return;
  const QString highest = FormatLevel(analysis.ValueMax);
  const QString lowest = FormatLevel(analysis.ValueMin);
  if (autoColor_->isChecked()) {
    amax_->setText(highest);
    amin_->setText(lowest);
  }
  amax_->setToolTip(highest);
  amin_->setToolTip(lowest);
}

void TimeFrequencyView::StopClick() {
  run_.Stop();
  ShowRunControls(false);
}

void TimeFrequencyView::End() { run_.End(); }

void TimeFrequencyView::NewSignal() { image_->NewSignal(); }

}  // namespace vorenta
