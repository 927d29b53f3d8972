// The spectrum kernels with caller-kept work arrays: arrays left over from a
// call of another length, full of its values, must not leak into the next
// spectrum.

#include "spectrum/spectrum_work.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "spectrum/ar_model.h"
#include "spectrum/subspace.h"

namespace vorenta {
namespace {

constexpr std::complex<double> kI(0.0, 1.0);

// Lengths in the order one work struct serves them: shrinking and growing.
const int kLengths[] = {256, 64, 100, 256};

TEST(SpectrumWorkTest, PredictionErrorSpectrumMatchesTheDirectTransformAtEveryLength) {
  const std::vector<std::complex<double>> filter = {1.0, {-0.4, 0.3}, {0.2, -0.1}};
  const double gain = 2.5;
  SpectrumWork work;
  for (int length : kLengths) {
    std::vector<double> output(length);
    ASSERT_EQ(PredictionErrorSpectrum(filter.data(), 2, gain, output.data(), length, nullptr, &work), 0);
    for (int k = 0; k < length; ++k) {
      std::complex<double> sum = 0.0;
      for (int m = 0; m <= 2; ++m) sum += filter[m] * std::exp(-2.0 * std::numbers::pi * kI * double(m * k) / double(length));
      const double expected = gain * std::sqrt(double(length)) / std::abs(sum);
      ASSERT_NEAR(output[k], expected, 1e-12 * expected) << "length " << length << " bin " << k;
    }
  }
}

TEST(SpectrumWorkTest, SubspaceSpectrumMatchesTheClosedFormAtEveryLength) {
  // Noise-free exp(i w n) with M = 2: the noise vector is (e^{-iw}, -1)/sqrt2
  // up to a phase, so P_k = L / (1 - cos(w - 2 pi k / L)).
  const double w = 2 * std::numbers::pi * 0.1234;
  std::vector<ComplexSample> segment(50);
  for (int n = 0; n < 50; ++n) segment[n] = {std::cos(w * n), std::sin(w * n)};
  SpectrumWork work;
  for (int length : kLengths) {
    std::vector<double> output(length);
    int failure = -1;
    SubspaceSpectrum(SubspaceWeighting::kMusic, segment.data(), 50, 2, 1, length, output.data(), failure, nullptr,
                     &work);
    ASSERT_EQ(failure, subspace_failure::kNone);
    for (int k = 0; k < length; ++k) {
      const double expected = length / (1.0 - std::cos(w - 2 * std::numbers::pi * k / length));
      // The decomposition is accurate to about 1e-7 of the largest singular value.
      ASSERT_NEAR(output[k], expected, 1e-5 * expected) << "length " << length << " bin " << k;
    }
  }
}

}  // namespace
}  // namespace vorenta
