#pragma once
// The Python module's callback of an engine run: Ctrl+C (or an exception
// from the caller's progress function) ends the run, a fit after the
// number of passes asked for, and a moving-window run's progress reaches
// the caller's progress function.

#include <chrono>

#include <pybind11/pybind11.h>

#include "core/run_callback.h"
#include "python/engine_access.h"

namespace vorenta::python {

class InterruptCallback : public RunCallback {
 public:
  // `passes` >= 1 limits a fit; `progress` (None or a callable taking the
  // fraction done) hears of a moving-window run.
  InterruptCallback(EngineAccess& access, int passes, pybind11::object progress = pybind11::none());

  // Ctrl+C abandons the pass under way (looked for at most every 50 ms
  // inside a pass) and ends the fit; otherwise the fit ends after `passes`.
  RunAnswer OnFitProgress(const FitProgress& progress) override;
  RunAnswer OnWindowProgress(const WindowProgress& progress) override;

 private:
  EngineAccess& access_;
  int passes_;
  pybind11::object progress_;
  std::chrono::steady_clock::time_point lastPoll_;
};

}  // namespace vorenta::python
