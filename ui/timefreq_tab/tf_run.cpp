#include "ui/timefreq_tab/tf_run.h"

#include <memory>
#include <utility>

namespace vorenta {

void TimeFrequencyRun::Start(const AnalysisParameters& parameters, int step, ProgressReport report) {
  // The new estimator takes over the old value matrix: a run of the same
  // shape keeps its memory, another frees it before allocating, so two
  // matrices are never held at once.
  std::unique_ptr<FTA> next = CreateAnalysis<Visual>(parameters);
  if (CurrentAnalysis) next->ReuseMatricesOf(*CurrentAnalysis);
  CurrentAnalysis = std::move(next);
  dynamic_cast<ProgressDisplay&>(*CurrentAnalysis).Report = std::move(report);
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
  CopySelectionToAnalysisRange();
  try {
    CurrentAnalysis->RunWindows(SignalStore, windowSize, step);
  } catch (...) {
    CurrentAnalysis->Resuming = false;
    state_ = TfRunState::Idle;
    busyScope_.reset();
    throw;
  }
  if (CurrentAnalysis->StopRequested && CurrentAnalysis->Resuming) {
    state_ = TfRunState::Paused;
    return;
  }
  state_ = TfRunState::Idle;
  busyScope_.reset();
}

void TimeFrequencyRun::Pause() {
  if (state_ != TfRunState::Running) return;
  CurrentAnalysis->StopRequested = true;
  CurrentAnalysis->Resuming = true;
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
    CurrentAnalysis->StopRequested = true;
    CurrentAnalysis->Resuming = false;
  }
}

}  // namespace vorenta
