#include "ui/spectrum_tab/spectrum_run.h"

#include <QApplication>
#include <QPushButton>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/random.h"
#include "core/signal_store.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_fit.h"
#include "spectrum/spectrum_methods.h"
#include "ui/services/background_run.h"
#include "ui/services/busy_state.h"
#include "ui/services/platform.h"
#include "ui/widgets/paint_box.h"

namespace vorenta {

namespace {

// A pass gains when it lowers the best relative error by more than this
// share of it.
constexpr double kLeastGain = 0.001;

// Freezes the tab's paint surfaces for its lifetime, and disables either
// the whole tab (`disableTab`) or the tool groups, whose show-all reads the
// result model, so that nothing reads what the run writes.
class FrozenTab {
 public:
  FrozenTab(const SpectrumPage& page, bool disableTab)
      : page_(page), disableTab_(disableTab),
        boxes_{page.PaintBox2, page.PaintBox4, page.PaintBox6, page.PaintBox7, page.PaintBox12} {
    for (PaintBox* box : boxes_) box->SetFrozen(true);
    EnableControls(false);
  }
  ~FrozenTab() {
    EnableControls(true);
    for (PaintBox* box : boxes_) box->SetFrozen(false);
  }
  FrozenTab(const FrozenTab&) = delete;
  FrozenTab& operator=(const FrozenTab&) = delete;

  // Draws what the model holds now, while the run waits.
  void Refresh() {
    for (PaintBox* box : boxes_) box->Refresh();
  }

 private:
  void EnableControls(bool enabled) {
    if (disableTab_) {
      page_.Splitter1->parentWidget()->setEnabled(enabled);
      return;
    }
    for (QToolButton* button : page_.SignalTools) button->setEnabled(enabled);
    for (QToolButton* button : page_.SpectrumTools) button->setEnabled(enabled);
  }

  const SpectrumPage& page_;
  bool disableTab_;
  std::array<PaintBox*, 5> boxes_;
};

}  // namespace

int KindOfMethodItem(int item) {
  switch (item) {
    case method_item::kPeriodogram: return result_kind::kPeriodogram;
    case method_item::kProny: return result_kind::kProny;
    case method_item::kPronyModified: return result_kind::kPronyModified;
    case method_item::kArBurg: return result_kind::kArBurg;
    case method_item::kArCovariance: return result_kind::kArCovariance;
    case method_item::kMusic:
    case method_item::kEv: return result_kind::kSubspace;
    default: return result_kind::kSinusoidFit;
  }
}

SpectrumRun::SpectrumRun(const SpectrumPage& page, Platform& platform, BusyState& busy, QWidget* window)
    : QObject(window), page_(page), platform_(platform), busy_(busy), window_(window), callback_(this) {
  callback_.ShowPassProgress = [this](const FitProgress& progress) {
    if (fitRunning_ && !simplex_) {
      page_.PassCount->setText(QStringLiteral("busy: %1 evaluations").arg(progress.ObjectiveCalls));
    }
  };
}

void SpectrumRun::Click(int item) {
  if (fitRunning_) {
    // Only the simplex fit keeps "Run" clickable while it runs: it is "Stop".
    if (simplex_ && !stopped_) {
      stopped_ = true;
      callback_.Request(RunAnswer::kAbandon);
      page_.Run->setText(QStringLiteral("Run"));
    }
    return;
  }
  if (busy_.Refuse(platform_, window_)) return;
  Q_EMIT Starting(KindOfMethodItem(item));
  if (KindOfMethodItem(item) == result_kind::kSinusoidFit) {
    RunSinusoidFit(item);
  } else {
    RunMethod(item);
  }
}

void SpectrumRun::RequestStop() {
  if (fitRunning_) callback_.Request(RunAnswer::kAbandon);
}

void SpectrumRun::RunMethod(int item) {
  const int kind = KindOfMethodItem(item);
  SpectrumRunRequest request;
  request.MainParameter = page_.MainParameter->value();
  request.SubspaceParameter = page_.SubspaceParameter->value();
  request.SelectionStart = SelectionStart;
  request.SelectionEnd = SelectionEnd;
  page_.Run->setEnabled(false);
  SpectrumRunReport report;
  try {
    // The tab is frozen meanwhile, as its views draw from what the run writes.
    const BusyState::Scope busy(busy_);
    const FrozenTab frozen(page_, true);
    report = RunInBackground([item, request] { return RunSpectrumMethod(item, request); });
  } catch (...) {
    page_.Run->setEnabled(true);
    throw;
  }
  page_.Run->setEnabled(true);
  if (!page_.MainParameter->isHidden()) page_.MainParameter->setValue(report.MainParameterUsed);
  if (kind == result_kind::kSubspace) page_.SubspaceParameter->setValue(report.SubspaceParameterUsed);
  Q_EMIT Finished(report, kind, false);
}

void SpectrumRun::RunSinusoidFit(int item) {
  simplex_ = item != method_item::kQuasiNewton;
  const int n = ClampSinusoidCountToSelection(page_.MainParameter->value(),
                                              static_cast<std::int64_t>(SelectionEnd) - SelectionStart + 1);
  page_.MainParameter->setValue(n);
  if (n == 0) {
    ResultKind = result_kind::kSinusoidFit;
    ComponentCount = 0;
    Q_EMIT Finished(SpectrumRunReport{}, result_kind::kSinusoidFit, false);
    return;
  }
  const BusyState::Scope busy(busy_);
  fitRunning_ = true;
  stopped_ = false;
  completedPasses_ = 0;
  stalledPasses_ = 0;
  bestError_ = HUGE_VAL;
  callback_.Reset();
  ResultKind = result_kind::kSinusoidFit;
  ComponentCount = n;
  if (simplex_) {
    page_.Run->setText(QStringLiteral("Stop"));
  } else {
    page_.Run->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
  }
  // The fit stored so far, shown before the first pass.
  Q_EMIT FitStarting(n, simplex_);
  if (simplex_) {
    ShowPassCount();
  } else {
    page_.PassCount->show();
  }
  shownError_ = HUGE_VAL;

  // Every fit of the window draws its restarts afresh; the engine takes them
  // from the generator as the caller seeded it.
  SeedRandomFromClock();
  SpectrumRunRequest request;
  request.MainParameter = n;
  request.SelectionStart = SelectionStart;
  request.SelectionEnd = SelectionEnd;
  request.Callback = &callback_;
  SpectrumRunReport report;
  try {
    FrozenTab frozen(page_, false);
    // The run waits while a pass's results are shown, so the views may draw
    // from the model just then.
    callback_.PassEnded = [this, &frozen](const FitProgress& progress) {
      const RunAnswer answer = PassEnded(progress);
      frozen.Refresh();
      return answer;
    };
    report = RunInBackground([item, request] { return RunSpectrumMethod(item, request); });
  } catch (...) {
    EndFit();
    throw;
  }
  EndFit();
  Q_EMIT Finished(report, result_kind::kSinusoidFit, stopped_);
}

RunAnswer SpectrumRun::PassEnded(const FitProgress& progress) {
  if (!progress.PassAbandoned) ++completedPasses_;
  // The first pass sets the error that later passes must improve on.
  const bool first = bestError_ == HUGE_VAL;
  const bool gained =
      first || (progress.BestError < bestError_ && bestError_ - progress.BestError > kLeastGain * bestError_);
  stalledPasses_ = gained ? 0 : stalledPasses_ + 1;
  if (progress.BestError < bestError_) bestError_ = progress.BestError;
  if (simplex_) ShowPassCount();
  const double error = PresentSinusoidFit(SelectionStart, SelectionEnd);
  Q_EMIT FitPresented(error);
  if (error < shownError_) platform_.BringForward(window_);
  shownError_ = error;
  if (!simplex_) return RunAnswer::kStop;
  if (stalledPasses_ >= kStallLimit && !stopped_) {
    // As if "Stop" had been pressed after this pass.
    stopped_ = true;
    page_.Run->setText(QStringLiteral("Run"));
  }
  return stopped_ ? RunAnswer::kStop : RunAnswer::kContinue;
}

void SpectrumRun::ShowPassCount() {
  page_.PassCount->setText(QStringLiteral("%1 (%2/%3 without gain)")
                               .arg(completedPasses_)
                               .arg(stalledPasses_)
                               .arg(kStallLimit));
}

void SpectrumRun::EndFit() {
  fitRunning_ = false;
  callback_.PassEnded = nullptr;
  page_.Run->setText(QStringLiteral("Run"));
  page_.Run->setEnabled(true);
  if (!simplex_) {
    page_.PassCount->hide();
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace vorenta
