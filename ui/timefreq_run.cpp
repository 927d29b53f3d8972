/*
 * Runs a time-frequency analysis through the states Idle, Running and Paused, and holds a busy
 * scope from Start until the run ends or is stopped. Pause and End only set the StopRequested and
 * Resuming flags of CurrentAnalysis. Execute reads these flags after RunWindows returns to choose
 * between Paused and Idle.
 */
#include "ui/timefreq_run.h"

namespace vorenta {

void TimeFrequencyRun::Start(const AnalysisParameters& parameters, int step, ProgressReport report) {
  // The old estimator goes before the new one is made, so their matrices are
  // never held at once.
  CurrentAnalysis.reset();
  CurrentAnalysis = CreateAnalysis<Visual>(parameters);
  // The reference dynamic_cast throws std::bad_cast if the analysis is not a ProgressDisplay.
  dynamic_cast<ProgressDisplay&>(*CurrentAnalysis).Report = std::move(report);
  method_ = parameters.method;
  busyScope_.emplace(busy_);
  Execute(parameters.windowSize, step);
}

void TimeFrequencyRun::Continue(int step) {
  if (state_ != TfRunState::Paused) return;
  // The run resumes with the window size the analysis kept, so a different size cannot be passed
  // in when continuing.
  Execute(CurrentAnalysis->WindowSize, step);
}

void TimeFrequencyRun::Execute(int windowSize, int step) {
  state_ = TfRunState::Running;
  CopySelectionToAnalysisRange();
  try {
    CurrentAnalysis->RunWindows(SignalStore, windowSize, step);
  } catch (...) {
    // A throwing run returns to Idle and releases the busy scope before the exception goes on.
    CurrentAnalysis->Resuming = false;
    state_ = TfRunState::Idle;
    busyScope_.reset();
    throw;
  }
  // A pause needs both flags: Pause sets both of them, while End clears Resuming, so an ended run
  // finishes Idle.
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
