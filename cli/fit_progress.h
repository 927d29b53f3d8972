#pragma once
// Reports on standard error that a long sinusoid fit is working: once a fit
// has run for a second, at most one line a second with the pass, the
// objective calls so far and the best relative error.

#include <functional>
#include <ostream>

#include "spectrum/spectrum_run.h"

namespace vorenta::cli {

class FitProgressReporter {
 public:
  // `secondsNow` is a monotonic clock in seconds (injected for tests); the
  // reporter's time starts at construction.
  FitProgressReporter(std::ostream& out, std::function<double()> secondsNow);

  // A SpectrumRunRequest::DuringPass hook: reports when due, never stops the fit.
  bool operator()(const FitProgress& progress);

 private:
  std::ostream& out_;
  std::function<double()> secondsNow_;
  double nextReport_;
};

// Seconds of std::chrono::steady_clock.
double SteadySeconds();

}  // namespace vorenta::cli
