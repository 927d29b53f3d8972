/*
 * Drives FitProgressReporter with a fake clock and a string stream. It stays silent during the
 * first second, then writes at most one tab-separated line per second. It leaves the error out
 * when no objective call has been made. It answers kStop once the pass number given to its
 * constructor has ended.
 */
#include "cli/fit_progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vorenta::cli {
namespace {

// Reports fall at 101.0 and 102.0: 101.9 is only 0.9 s after the report at 101.0, so it stays
// quiet.
TEST(FitProgressReporter, ReportsAfterTheFirstSecondAtMostOnceASecond) {
  double now = 100.0;
  std::ostringstream out;
  FitProgressReporter reporter(out, [&] { return now; }, 1);
  const auto call = [&](double at, long long calls, double best) {
    now = at;
    EXPECT_EQ(reporter.OnFitProgress(FitProgress{2, calls, best}), RunAnswer::kContinue);
  };
  call(100.5, 10, 0.5);  // within the first second: quiet
  EXPECT_EQ(out.str(), "");
  call(101.0, 20, 0.25);
  call(101.9, 30, 0.2);  // less than a second after the report
  call(102.0, 40, 0.125);
  EXPECT_EQ(out.str(),
            "fitting\tpass 2\tobjective calls 20\tbest relative error 0.25\n"
            "fitting\tpass 2\tobjective calls 40\tbest relative error 0.125\n");
}

TEST(FitProgressReporter, LeavesOutTheErrorBeforeAnyEvaluation) {
  double now = 0.0;
  std::ostringstream out;
  FitProgressReporter reporter(out, [&] { return now; }, 1);
  now = 5.0;
  // With zero objective calls and a best of 1e300, the line ends after the call count.
  reporter.OnFitProgress(FitProgress{1, 0, 1e300});
  EXPECT_EQ(out.str(), "fitting\tpass 1\tobjective calls 0\n");
}

TEST(FitProgressReporter, EndsTheFitAfterTheNumberOfPassesAskedFor) {
  std::ostringstream out;
  FitProgressReporter reporter(out, [] { return 0.0; }, 3);
  // The fourth field marks the end of a pass. The clock stays at 0, so no progress line is ever
  // due and the stream stays empty.
  const auto afterPass = [&](int pass) { return reporter.OnFitProgress(FitProgress{pass, 10, 0.5, true}); };
  EXPECT_EQ(afterPass(1), RunAnswer::kContinue);
  EXPECT_EQ(afterPass(2), RunAnswer::kContinue);
  EXPECT_EQ(afterPass(3), RunAnswer::kStop);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace vorenta::cli
