#pragma once
// The command line's callback of a sinusoid fit: ends the fit after the
// number of passes asked for, and reports on standard error that a long
// fit is working: once it has run for a second, at most one line a second
// with the pass, the objective calls so far and the best relative error.

#include <functional>
#include <ostream>

#include "core/run_callback.h"

namespace vorenta::cli {

class FitProgressReporter : public RunCallback {
 public:
  // `secondsNow` is a monotonic clock in seconds (injected for tests); the
  // reporter's time starts at construction. `passes` >= 1.
  FitProgressReporter(std::ostream& out, std::function<double()> secondsNow, int passes);

  // Inside a pass: reports when due and goes on. After a pass: stops once
  // `passes` passes are done.
  RunAnswer OnFitProgress(const FitProgress& progress) override;

 private:
  std::ostream& out_;
  std::function<double()> secondsNow_;
  double nextReport_;
  int passes_;
};

// Seconds of std::chrono::steady_clock.
double SteadySeconds();

}  // namespace vorenta::cli
