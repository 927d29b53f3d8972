#pragma once
// The run side of the time-frequency tab: the lifetime of CurrentAnalysis
// across the Idle, Running and Paused states. The estimator works on a
// worker thread (RunInBackground) and reports its progress to the tab
// through the run's callback, whose answer pauses or ends it. While a run is active or paused the
// window is busy, so nothing that changes the signal or the shared fit
// state (Open, Create signal, Crop, a spectrum run) can start meanwhile.

#include <QObject>
#include <functional>
#include <optional>

#include "timefreq/analysis_factory.h"
#include "timefreq/current_analysis.h"
#include "ui/services/busy_state.h"
#include "ui/services/window_run_callback.h"

namespace vorenta {

enum class TfRunState { Idle, Running, Paused };

class TimeFrequencyRun {
 public:
  // The progress reports reach `report` on the thread of `context`.
  TimeFrequencyRun(BusyState& busy, QObject* context, std::function<void(const WindowProgress&)> report);

  TfRunState State() const { return state_; }
  // The method of the last fresh run (what the image's renderer follows).
  TfMethod Method() const { return method_; }

  // A fresh run: CurrentAnalysis becomes the estimator of `parameters`'
  // method, then runs over the selection while the window's events go on.
  // Returns when the run finished (Idle) or was paused (Paused). When the
  // matrices cannot be allocated, the state is Idle and the error is
  // rethrown.
  void Start(const AnalysisParameters& parameters, int step);
  // Continues the paused run from its paused column, with its own window
  // size and range length.
  void Continue(int step);
  // While running: the loop leaves at its next progress report and the run
  // can be continued.
  void Pause();
  // Paused only: the run ends where it stopped; the next Run is fresh.
  void Stop();
  // Ends the run as soon as possible, for good (the window is closing):
  // a running loop leaves at its next report, a paused run stops.
  void End();

 private:
  void Execute(int windowSize, int step);

  BusyState& busy_;
  WindowRunCallback callback_;
  std::optional<BusyState::Scope> busyScope_;
  TfRunState state_ = TfRunState::Idle;
  TfMethod method_ = TfMethod::kFourier;
};

}  // namespace vorenta
