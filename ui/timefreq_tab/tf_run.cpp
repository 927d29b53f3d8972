/*
 * Drives CurrentAnalysis through the Idle, Running and Paused states. Start builds a fresh
 * estimator and Continue resumes a paused one; both go through Execute, which blocks until the
 * background loop returns. A busy scope is held from Start until the state returns to Idle,
 * through any pause.
 */
#include "ui/timefreq_tab/tf_run.h"

#include <memory>
#include <utility>

#include "ui/services/background_run.h"

namespace vorenta {

TimeFrequencyRun::TimeFrequencyRun(BusyState& busy, QObject* context,
                                   std::function<void(const WindowProgress&)> report)
    : busy_(busy), callback_(context) {
  callback_.ShowWindowProgress = std::move(report);
}

void TimeFrequencyRun::Start(const AnalysisParameters& parameters, int step) {
  // The new estimator takes over the old value matrix: a run of the same
  // shape keeps its memory, another frees it before allocating, so two
  // matrices are never held at once.
  std::unique_ptr<FTA> next = CreateAnalysis(parameters);
  if (CurrentAnalysis) next->ReuseMatricesOf(*CurrentAnalysis);
  CurrentAnalysis = std::move(next);
  // Progress reports go through the run's callback, which can answer with stop or abandon.
  CurrentAnalysis->Callback = &callback_;
  method_ = parameters.method;
  busyScope_.emplace(busy_);
  Execute(parameters.windowSize, step);
}

void TimeFrequencyRun::Continue(int step) {
  if (state_ != TfRunState::Paused) return;
  Execute(CurrentAnalysis->WindowSize, step);
}

void TimeFrequencyRun::Execute(int windowSize, int step) {
  state_ = TfRunState::Running;
  // The selection is copied for every Execute, so a continued run also works on the current
  // selection.
  CopySelectionToAnalysisRange();
  callback_.Reset();
  try {
    FTA& analysis = *CurrentAnalysis;
    RunInBackground([&analysis, windowSize, step] { analysis.RunWindows(SignalStore, windowSize, step); });
  } catch (...) {
    // If the run throws, the run is reset to Idle and the busy scope released before the error is
    // rethrown.
    CurrentAnalysis->Resuming = false;
    state_ = TfRunState::Idle;
    busyScope_.reset();
    throw;
  }
  // A stop request with Resuming set marks a pause; any other return ends the run.
  if (CurrentAnalysis->StopRequested && CurrentAnalysis->Resuming) {
    state_ = TfRunState::Paused;
    return;
  }
  state_ = TfRunState::Idle;
  busyScope_.reset();
}

void TimeFrequencyRun::Pause() {
  if (state_ == TfRunState::Running) callback_.Request(RunAnswer::kStop);
}

void TimeFrequencyRun::Stop() {
  if (state_ != TfRunState::Paused) return;
  CurrentAnalysis->StopRequested = false;
  CurrentAnalysis->Resuming = false;
  state_ = TfRunState::Idle;
  busyScope_.reset();
}

void TimeFrequencyRun::End() {
  if (state_ == TfRunState::Paused) {
    Stop();
  } else if (state_ == TfRunState::Running) {
    // A paused loop is stopped directly, while a running one can only be asked to abandon at its
    // next report.
    callback_.Request(RunAnswer::kAbandon);
  }
}

}  // namespace vorenta
