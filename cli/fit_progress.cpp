#include "cli/fit_progress.h"

#include <chrono>
#include <cmath>

#include "core/number_format.h"

namespace vorenta::cli {

namespace {

constexpr double kReportInterval = 1.0;

}  // namespace

FitProgressReporter::FitProgressReporter(std::ostream& out, std::function<double()> secondsNow)
    : out_(out), secondsNow_(std::move(secondsNow)), nextReport_(secondsNow_() + kReportInterval) {}

bool FitProgressReporter::operator()(const FitProgress& progress) {
  const double now = secondsNow_();
  if (now < nextReport_) return true;
  nextReport_ = now + kReportInterval;
  out_ << "fitting\tpass " << progress.Pass << "\tobjective calls " << progress.ObjectiveCalls;
  if (std::isfinite(progress.BestError) && progress.BestError < 1e300) {
    out_ << "\tbest relative error " << FormatCGeneral(progress.BestError, 10);
  }
  out_ << std::endl;
  return true;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vorenta::cli
