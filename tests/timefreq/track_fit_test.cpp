#include "timefreq/track_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace vorenta {
namespace {

// A linear chirp's frequency is linear in the sample, so interpolating it
// between window centres and integrating it by trapezoids gives its phase
// exactly: the fit along the track reproduces the chirp, whatever the step.
TEST(FitAlongTrack, AChirpAlongItsOwnFrequencyAtTheWindowCentresIsReproduced) {
  const double f0 = -0.05;
  const double slope = 1e-4;
  const double phase0 = 0.7;
  const int n = 1000;
  std::vector<std::complex<double>> samples(n);
  for (int k = 0; k < n; ++k)
    samples[k] = std::polar(2.0, 2 * std::numbers::pi * (f0 * k + 0.5 * slope * k * k) + phase0);
  for (int step : {1, 4, 7}) {
    std::vector<double> frequency;
    for (int c = 0; c * step < n; ++c) frequency.push_back(f0 + slope * c * step);
    std::vector<std::complex<double>> model(n);
    const HarmonicFitResult fit = FitAlongTrack(samples, frequency, step, {}, model);
    // Past the last centre the frequency is held, so the end of the
    // selection beyond it drifts; with these steps at most step - 1 samples.
    EXPECT_LT(fit.relativeError, 1e-3) << step;
    EXPECT_NEAR(fit.phase, phase0, 1e-2) << step;
    EXPECT_NEAR(std::abs(model[10] - samples[10]), 0.0, 1e-4) << step;
  }
}

TEST(FitAlongTrack, AnEmptyTrackFitsNothing) {
  std::vector<std::complex<double>> samples(5, {1.0, 0.0});
  std::vector<std::complex<double>> model(5, {3.0, 3.0});
  const HarmonicFitResult fit = FitAlongTrack(samples, {}, 1, {}, model);
  EXPECT_TRUE(fit.signalIsZero);
  for (const auto& m : model) EXPECT_EQ(m, std::complex<double>{});
}

}  // namespace
}  // namespace vorenta
