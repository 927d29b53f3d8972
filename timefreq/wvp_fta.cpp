/*
 * Builds the lag product around one window centre and transforms it. The real parts are stored,
 * normalised, as that window's column.
 */
#include "timefreq/wvp_fta.h"

#include <algorithm>
#include <complex>

#include "numeric/fft_plan.h"

namespace vorenta {

WVP_FTA::WVP_FTA(int fftSize) : GridFTA(fftSize) {
  FreqMax = 0.25;
  FreqMin = -0.25;
  frequencyScale_ = 0.5;
}

const double* WVP_FTA::TransformLagProduct(const AnalyticSignalClass& signal, int offset) const {
  const int n = FftSize;
  const int half = (WindowSize + 1) / 2;
  const int centre = AnalysisStart(signal) + offset;
  const PowerOfTwoScaling scaling = WindowScaling(signal, offset);
  const auto sample = [&](int k) { return scaling.Apply(SampleAt(signal, k)); };
  auto& [re, im] = Buffers();
  std::fill(re.begin(), re.end(), 0.0);
  std::fill(im.begin(), im.end(), 0.0);
  // Lags 1 .. half-1 go to bins i and n-i as conjugates, so the transform is real. For example,
  // WindowSize 9 gives half 5 and lags 1 to 4.
  for (int i = 1; i < half; ++i) {
    const std::complex<double> p = sample(centre + i) * std::conj(sample(centre - i));
    re[i] = p.real();
    im[i] = p.imag();
    re[n - i] = p.real();
    im[n - i] = -p.imag();
  }
  // Lag 0 is the centre sample's squared magnitude.
  re[0] = std::norm(sample(centre));
  int failure = 0;
  ComplexFft(Plan(), re.data(), im.data(), n, failure);
  return re.data();
}

void WVP_FTA::ComputeWindow(const AnalyticSignalClass& signal, int offset) {
  if (WindowSize == 0) return;
  const double* distribution = TransformLagProduct(signal, offset);
  // An offset of 3 * Step goes to column 3.
  const int column = offset / Step;
  StoreNormalisedBins(column, distribution, -1e300, false);
}

}  // namespace vorenta
