#pragma once
// The run side of the time-frequency tab: the display classes that report a
// run's progress to the tab, and the lifetime of CurrentAnalysis across the
// Idle, Running and Paused states. While a run is active or paused the
// window is busy, so nothing that changes the signal or the shared fit
// state (Open, Create signal, Crop, a spectrum run) can start meanwhile.

#include <functional>
#include <optional>

#include "timefreq/analysis_factory.h"
#include "timefreq/current_analysis.h"
#include "ui/services/busy_state.h"

namespace vorenta {

// Where a display class reports: permille 0..1000, elapsed and remaining in
// days. The tab shows the progress and lets the window's events run.
using ProgressReport = std::function<void(int permille, double elapsed, double remaining)>;

class ProgressDisplay {
 public:
  ProgressReport Report;

 protected:
  ~ProgressDisplay() = default;
};

// The display subclass of an estimator: it overrides only ShowProgress.
template <class Estimator>
class Visual : public Estimator, public ProgressDisplay {
 public:
  using Estimator::Estimator;
  void ShowProgress(int permille, double elapsed, double remaining) override {
    if (Report) Report(permille, elapsed, remaining);
  }
};

using VisualFourierFTA = Visual<FourierFTA>;
using VisualWVP_FTA = Visual<WVP_FTA>;
using VisualSimplexFTA = Visual<SimplexFTA>;
using VisualProny_Mod_FTA = Visual<PronyModFTA>;
using VisualBurg_FTA = Visual<BurgFTA>;
using VisualCovar_Mod_FTA = Visual<CovarModFTA>;
using Visual_MUSIC_FTA = Visual<MUSIC_FTA>;
using Visual_WV_MUSIC_FTA = Visual<WV_MUSIC_FTA>;
using VisualWVS_FTA = Visual<WVS_FTA>;

enum class TfRunState { Idle, Running, Paused };

class TimeFrequencyRun {
 public:
  explicit TimeFrequencyRun(BusyState& busy) : busy_(busy) {}

  TfRunState State() const { return state_; }
  // The method of the last fresh run (what the image's renderer follows).
  TfMethod Method() const { return method_; }

  // A fresh run: CurrentAnalysis becomes the display class of `parameters`'
  // method, reporting to `report`, then runs over the selection. Returns
  // when the run finished (Idle) or was paused (Paused). When the matrices
  // cannot be allocated, the state is Idle and the error is rethrown.
  void Start(const AnalysisParameters& parameters, int step, ProgressReport report);
  // Continues the paused run from its paused column, with its own window
  // size and range length.
  void Continue(int step);
  // From inside a progress report: the loop leaves at its next check and
  // the run can be continued.
  void Pause();
  // Paused only: the run ends where it stopped; the next Run is fresh.
  void Stop();
  // Ends the run as soon as possible, for good (the window is closing):
  // a running loop leaves at its next report, a paused run stops.
  void End();

 private:
  void Execute(int windowSize, int step);

  BusyState& busy_;
  std::optional<BusyState::Scope> busyScope_;
  TfRunState state_ = TfRunState::Idle;
  TfMethod method_ = TfMethod::kFourier;
};

}  // namespace vorenta
