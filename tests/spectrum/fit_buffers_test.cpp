/*
 * Tests loading the fit buffers from a selection or from raw arrays, and that FitSampleCount keeps
 * whatever FitLength holds within 0..buffer size.
 */
#include "spectrum/fit_buffers.h"

#include <gtest/gtest.h>

#include <complex>
#include <utility>
#include <vector>

#include "core/signal_store.h"
#include "spectrum_test_signals.h"

namespace vorenta {
namespace {

TEST(FitBuffers, SelectionIsLoadedWhole) {
  std::vector<std::complex<double>> x(12000);
  for (int n = 0; n < 12000; ++n) x[n] = {static_cast<double>(n), -static_cast<double>(n)};
  test::LoadSignal(x);
  // Selection 100..11999 loads 11999 − 100 + 1 = 11900 samples, so index 0 holds sample 100 and
  // index 11899 holds sample 11999.
  EXPECT_EQ(LoadFitBuffersFromSelection(100, 11999), 11900);
  EXPECT_EQ(FitLength, 11900);
  EXPECT_EQ(FitBufferRe[0], 100.0);
  EXPECT_EQ(FitBufferIm[11899], -11999.0);
  // A start after its end loads nothing and leaves a count of 0.
  EXPECT_EQ(LoadFitBuffersFromSelection(5, 4), 0);
  EXPECT_EQ(FitSampleCount(), 0);
}

TEST(FitBuffers, ReadersNeverIndexPastTheBuffersWhateverFitLengthSays) {
  SizeFitBuffers(40);
  // With the buffers sized to 40, FitLength −5 reads as 0, 20000 reads as 40, and 17 passes
  // through unchanged.
  for (const auto& [stored, usable] : {std::pair{-5, 0}, std::pair{20000, 40}, std::pair{17, 17}}) {
    FitLength = stored;
    EXPECT_EQ(FitSampleCount(), usable);
  }
  const std::vector<double> re(15000, 1.0);
  EXPECT_EQ(LoadFitBuffers(re.data(), re.data(), 15000), 15000);
  // A negative count loads nothing and resets the usable count to 0.
  EXPECT_EQ(LoadFitBuffers(re.data(), re.data(), -3), 0);
  EXPECT_EQ(FitSampleCount(), 0);
}

}  // namespace
}  // namespace vorenta
