/*
 * Implements the command line's fit callback and the steady clock it is given. Within a pass, the
 * injected clock throttles progress lines; at each pass end, the pass count alone decides whether
 * the fit goes on.
 */
#include "cli/fit_progress.h"

#include <chrono>
#include <cmath>

#include "core/number_format.h"

namespace vorenta::cli {

namespace {

constexpr double kReportInterval = 1.0;

}  // namespace

FitProgressReporter::FitProgressReporter(std::ostream& out, std::function<double()> secondsNow, int passes)
    : out_(out), secondsNow_(std::move(secondsNow)), nextReport_(secondsNow_() + kReportInterval), passes_(passes) {}

RunAnswer FitProgressReporter::OnFitProgress(const FitProgress& progress) {
  // Pass ends never print. A pass number below passes_ continues; any other stops the fit.
  if (progress.PassEnded) return progress.Pass < passes_ ? RunAnswer::kContinue : RunAnswer::kStop;
  const double now = secondsNow_();
  if (now < nextReport_) return RunAnswer::kContinue;
  // The next deadline counts from now, not from the old deadline, so after a long silence one line
  // is printed, not a burst.
  nextReport_ = now + kReportInterval;
  out_ << "fitting\tpass " << progress.Pass << "\tobjective calls " << progress.ObjectiveCalls;
  // The error is left off while it is NaN, infinite or at least 1e300.
  if (std::isfinite(progress.BestError) && progress.BestError < 1e300) {
    out_ << "\tbest relative error " << FormatCGeneral(progress.BestError, 10);
  }
  out_ << std::endl;
  return RunAnswer::kContinue;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vorenta::cli
