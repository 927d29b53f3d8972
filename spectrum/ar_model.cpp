/*
 * Implements the two helpers the AR estimators share. ForecastArModel extends a segment in place
 * by running the prediction filter on its own outputs. PredictionErrorSpectrum zero-pads the
 * filter, transforms it and turns each bin's magnitude into an amplitude. It uses caller-supplied
 * work arrays when given and local ones otherwise.
 */
#include "spectrum/ar_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/fft_plan.h"

namespace vorenta {

namespace {
// Lower bound on |A| so that a filter zero on a bin gives gain / 1e-15 instead of a division by
// zero.
constexpr double kFilterMagnitudeFloor = 1e-15;
}

void ForecastArModel(ComplexSample* segment, int capacity, int length, const std::complex<double>* filter, int order) {
  // The forecast stops at the end of the storage. With length 50 and capacity 120, n runs 50 ..
  // 119, so 70 values are written rather than 101.
  const int end = std::min(length + kArForecastLength, capacity);
  for (int n = length; n < end; ++n) {
    std::complex<double> prediction = 0.0;
    for (int m = 1; m <= order; ++m) {
      const ComplexSample& past = segment[n - m];
      // Subtracting a_m times the past sample gives x_n = -sum a_m x_{n-m}, since filter[0] = 1 is
      // skipped.
      prediction -= filter[m] * std::complex<double>(past.re, past.im);
    }
    segment[n] = ComplexSample{prediction.real(), prediction.imag()};
  }
}

int PredictionErrorSpectrum(const std::complex<double>* filter, int order, double gain, double* output,
                            int spectrumLength, const FftPlan* plan, SpectrumWork* work) {
  // Only used when the caller passes no work, so repeated calls with one `work` reuse its memory.
  SpectrumWork ownWork;
  SpectrumWork& arrays = work != nullptr ? *work : ownWork;
  std::vector<double>& re = arrays.re;
  std::vector<double>& im = arrays.im;
  // assign zeroes every entry, so the bins past `order` hold the zero padding of the transform.
  re.assign(spectrumLength, 0.0);
  im.assign(spectrumLength, 0.0);
  for (int m = 0; m <= order; ++m) {
    re[m] = filter[m].real();
    im[m] = filter[m].imag();
  }
  int failure = 0;
  ComplexFft(plan, re.data(), im.data(), spectrumLength, failure);
  if (failure != 0) return failure;
  for (int k = 0; k < spectrumLength; ++k) {
    output[k] = gain / std::max(std::hypot(re[k], im[k]), kFilterMagnitudeFloor);
  }
  return 0;
}

}  // namespace vorenta
