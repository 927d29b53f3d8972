/*
 * Drives the time-frequency tab. It wires the method list, the Run and Stop buttons and the image
 * menu to a TimeFrequencyRun, and owns the image view, the ridge-line tool and the exports built
 * around that run. A click goes through RunClick to Execute. Execute reads the parameters only for
 * a fresh run, shows the run controls and starts or continues the run. When the run returns,
 * FinishRun restores the controls, writes the value range into the clip fields and shows the whole
 * image. Progress reports arrive in ShowProgress, which shares an elapsed timer with Execute to
 * throttle the display.
 */
#include "ui/timefreq_tab/tf_view.h"

#include <QAction>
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
#include "timefreq/current_analysis.h"
#include "timefreq/progress_text.h"
#include "ui/services/busy_state.h"
#include "ui/services/error_display.h"
#include "ui/widgets/paint_box.h"
#include "ui/services/platform.h"
#include "ui/timefreq_tab/tf_exports.h"
#include "ui/timefreq_tab/tf_ridge_line_tool.h"
#include "ui/widgets/proportional_splitter.h"
#include "ui/widgets/up_down_edit.h"

namespace vorenta {

namespace {

// A clip level for its field and hint: "0.####", or "0.####E+00" below 0.01.
QString FormatLevel(double value) {
  // Magnitudes below 0.01 switch to exponent form so that small levels keep their significant
  // digits; for example, 0.5 uses "0.####" and 0.003 uses the exponent pattern.
  return QString::fromStdString(FormatFloat(std::fabs(value) >= 0.01 ? "0.####" : "0.####E+00", value));
}

// How often the progress display changes during a time-frequency run.
constexpr qint64 kProgressIntervalMs = 40;

int FieldInteger(const QLineEdit* field) { return ReadInteger(field->text().toStdString()); }

}  // namespace

// Members are built in declaration order, so run_, editor_ and meter_ already exist when the body
// hands references to them to the image view and ridge tool.
TimeFrequencyView::TimeFrequencyView(const TimeFrequencyPage& page, Platform& platform, BusyState& busy,
                                     QTimer* timer1, QWidget* window)
    : QObject(window), page_(page), platform_(platform), busy_(busy), window_(window),
      run_(busy, this, [this](const WindowProgress& progress) { ShowProgress(progress); }) {
  // image_ and ridge_ are QObject children of this view and go with it, while exports_ is held by
  // the unique_ptr. image_ must be created first because ridge_ and exports_ take *image_.
  image_ = new TfImageView(page, platform, run_, meter_, timer1, this);
  ridge_ = new RidgeLineTool(page, platform, run_, editor_, meter_, *image_, this);
  exports_ = std::make_unique<TfExports>(run_, *image_, platform, window);
  connect(page_.MethodList, &QComboBox::currentIndexChanged, this, [this] { MethodChanged(); });
  connect(page_.Run, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(page_.Stop, &QPushButton::clicked, this, [this] { StopClick(); });
  BuildMenu();
}

TimeFrequencyView::~TimeFrequencyView() = default;

void TimeFrequencyView::BuildMenu() {
  // One menu, parented to the image widget, serves all three widgets below.
  auto* menu = new QMenu(image_->Image());
  menu->setObjectName("PopupMenu_TF");
  autoColor_ = menu->addAction(QStringLiteral("AutoColor"));
  autoColor_->setObjectName("AutoColor");
  autoColor_->setCheckable(true);
  autoColor_->setChecked(true);
  menu->addSeparator();
  connect(menu->addAction(QStringLiteral("CopyImage to Clipboard")), &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { exports_->CopyImage(); }); });
  connect(menu->addAction(QStringLiteral("Save image...")), &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { exports_->SaveImage(); }); });
  connect(menu->addAction(QStringLiteral("Save matrix...")), &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { exports_->SaveMatrix(false); }); });
  connect(menu->addAction(QStringLiteral("Save whole matrix...")), &QAction::triggered, this,
          [this] { RunGuarded(platform_, window_, [this] { exports_->SaveMatrix(true); }); });
  for (QWidget* widget : {page_.Image, page_.TimeScale, page_.FrequencyScale}) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each widget pops up the shared menu at the click point mapped to screen coordinates.
    connect(widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
  }
}

void TimeFrequencyView::MethodChanged() {
  const int index = page_.MethodList->currentIndex();
  // An index outside the name table, such as -1 for an empty list, leaves the fields as they are.
  if (index < 0 || index >= static_cast<int>(kTfMethodNames.size())) return;
  const TfMethod method = TfMethodAt(index);
  // For example, kMusic hides nothing on the upper row, sets the eigenvector label, shows
  // SignalSpace and hides FftSize. Methods outside the named groups keep whatever upper label text
  // was set before.
  const bool grid = method == TfMethod::kFourier || method == TfMethod::kWignerVille;
  const bool fits = method == TfMethod::kSymplex || method == TfMethod::kWvs;
  const bool subspace = method == TfMethod::kMusic || method == TfMethod::kWvMusic;
  page_.UpperLabel->setVisible(!grid);
  page_.UpperParameter->setEnabled(!grid);
  if (fits || method == TfMethod::kPronyModified) page_.UpperLabel->setText(QStringLiteral("Number of exponent:"));
  if (method == TfMethod::kArBurg || method == TfMethod::kArCovar) page_.UpperLabel->setText(QStringLiteral("AR parameter:"));
  if (subspace) page_.UpperLabel->setText(QStringLiteral("Dimension of the eigenvectors:"));
  page_.Iterations->setVisible(fits);
  page_.SignalSpace->setVisible(subspace);
  page_.FftSize->setVisible(!fits && !subspace);
  page_.LowerLabel->setText(fits       ? QStringLiteral("Number of iterations:")
                       : subspace ? QStringLiteral("Dimension of the signal space:")
                                  : QStringLiteral("FFT Size:"));
}

AnalysisParameters TimeFrequencyView::ReadParameters() {
  AnalysisFields fields;
  fields.exponents = page_.UpperParameter->value();
  fields.windowSize = FieldInteger(page_.WindowSize);
  fields.fftSize = FieldInteger(page_.FftSize);
  fields.signalSpace = page_.SignalSpace->value();
  fields.iterations = page_.Iterations->value();
  // The fields are then overwritten with the shown values returned here, so they display what
  // ReadAnalysisParameters produced rather than what was typed.
  const AnalysisParameters parameters = ReadAnalysisParameters(TfMethodAt(page_.MethodList->currentIndex()), fields);
  page_.UpperParameter->setValue(parameters.shown.exponents);
  page_.FftSize->setText(QString::number(parameters.shown.fftSize));
  page_.SignalSpace->setValue(parameters.shown.signalSpace);
  page_.Iterations->setValue(parameters.shown.iterations);
  return parameters;
}

void TimeFrequencyView::RunClick() {
  if (run_.State() == TfRunState::Running) {
    // Button8Click_Continue: the run pauses at its next progress report.
    run_.Pause();
    return;
  }
  // Only a fresh run asks the busy state; continuing a paused run skips Refuse.
  if (run_.State() == TfRunState::Idle && busy_.Refuse(platform_, window_)) return;
  RunGuarded(platform_, window_, [this] { Execute(); });
}

void TimeFrequencyView::Execute() {
  const bool fresh = run_.State() == TfRunState::Idle;
  // A continued run keeps its earlier parameters, so the fields are not read or rewritten.
  const AnalysisParameters parameters = fresh ? ReadParameters() : AnalysisParameters{};
  ShowRunControls(true);
  // An invalid timer makes the first report of this run show at once.
  sinceProgressShown_.invalidate();
  try {
    if (fresh) {
      // FinishRun follows only when Start or Continue returns, whether the run finished or paused.
      // ShowRunControls then reads that state to label the button.
      run_.Start(parameters, page_.Step->value());
    } else {
      run_.Continue(page_.Step->value());
    }
  } catch (...) {
    // "Недостаточно памяти": no image; the tab is ready for a new run.
    ShowRunControls(false);
    // Rethrowing lets RunGuarded see the error after the controls are reset.
    throw;
  }
  FinishRun();
}

void TimeFrequencyView::ShowProgress(const WindowProgress& progress) {
  // The run waits for every report, and a repaint of the window costs
  // milliseconds: the display follows at the first report and then at most
  // every kProgressIntervalMs, not at every one of up to 1000 reports.
  if (sinceProgressShown_.isValid() && sinceProgressShown_.elapsed() < kProgressIntervalMs) return;
  sinceProgressShown_.start();
  page_.Progress->setValue(progress.Permille);
  page_.ProgressText->setText(
      QString::fromStdString(ProgressText(progress.Permille, progress.Elapsed, progress.Remaining)));
}

void TimeFrequencyView::ShowRunControls(bool running) {
  page_.Progress->setVisible(running);
  page_.ProgressText->setVisible(running);
  // The label is "Pause" while running, "Continue" when paused, and "Run" otherwise. Stop is shown
  // and enabled only while paused.
  const bool paused = run_.State() == TfRunState::Paused;
  page_.Run->setText(running ? QStringLiteral("Pause") : paused ? QStringLiteral("Continue") : QStringLiteral("Run"));
  page_.Stop->setVisible(!running && paused);
  page_.Stop->setEnabled(!running && paused);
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
    page_.Amax->setText(highest);
    page_.Amin->setText(lowest);
  }
  // Tooltips are updated even with AutoColor off, so the computed range stays visible on hover.
  page_.Amax->setToolTip(highest);
  page_.Amin->setToolTip(lowest);
}

void TimeFrequencyView::StopClick() {
  run_.Stop();
  // This runs after Stop, so the button text and the visibility of Stop follow the state that Stop
  // left.
  ShowRunControls(false);
}

void TimeFrequencyView::End() { run_.End(); }

void TimeFrequencyView::NewSignal() {
  // The previous signal's result and its ridge line belong to that signal.
  ResetCurrentAnalysis();
  ridge_->DeleteLine();
  image_->NewSignal();
}

void TimeFrequencyView::ShowNewSignal(bool bothChannels, double samplingFrequency) {
  page_.StripSplitter->ShowPanes(true, bothChannels);
  // The splitter never applies a share of 0, so one channel fills the strip area; two channels
  // split it evenly.
  page_.StripSplitter->SetShare(bothChannels ? 0.5 : 0.0);
  page_.SamplingRate->setText(QString::fromStdString(FormatGeneral(samplingFrequency)));
  NewSignal();
}

}  // namespace vorenta
