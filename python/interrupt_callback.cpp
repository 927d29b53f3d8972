/*
 * Turns the engine's progress reports into run answers, each poll going through the shared
 * EngineAccess, which takes the GIL and reports Ctrl+C or a failed progress callback. Polls inside
 * a fit pass are limited by lastPoll_ to one per interval, while a moving-window run polls on
 * every report.
 */
#include "python/interrupt_callback.h"

#include <utility>

namespace vorenta::python {

namespace {

// How often a fit looks for Ctrl+C between its objective evaluations.
constexpr auto kInterruptPollInterval = std::chrono::milliseconds(50);

}  // namespace

InterruptCallback::InterruptCallback(EngineAccess& access, int passes, pybind11::object progress)
    : access_(access), passes_(passes), progress_(std::move(progress)), lastPoll_(std::chrono::steady_clock::now()) {}

RunAnswer InterruptCallback::OnFitProgress(const FitProgress& progress) {
  if (progress.PassEnded) {
    if (access_.PollPython()) return RunAnswer::kAbandon;
    // With passes_ = 3, a reported pass of 2 continues and a pass of 3 stops the fit.
    return progress.Pass < passes_ ? RunAnswer::kContinue : RunAnswer::kStop;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPoll_ < kInterruptPollInterval) return RunAnswer::kContinue;
  lastPoll_ = now;
  return access_.PollPython() ? RunAnswer::kAbandon : RunAnswer::kContinue;
}

RunAnswer InterruptCallback::OnWindowProgress(const WindowProgress& progress) {
  return access_.PollPython(progress_, progress.Permille / 1000.0) ? RunAnswer::kAbandon : RunAnswer::kContinue;
}

}  // namespace vorenta::python
