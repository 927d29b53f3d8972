/*
 * Autoregressive spectra for moving windows. ReadWindow gathers one scaled window into a
 * per-thread buffer. Each estimator fits a prediction-error filter to it: Burg's lattice
 * recursion, or a least-squares system over forward and backward errors. StoreFilterSpectrum turns
 * the filter into the window's normalised column.
 */
#include "timefreq/ar_fta.h"

#include <algorithm>
#include <stdexcept>

#include "numeric/complex_system.h"
#include "spectrum/ar_model.h"
#include "timefreq/thread_buffers.h"

namespace vorenta {

namespace {

// The lattice arrays of Burg's recursion, per thread.
struct BurgBuffers {
  std::vector<std::complex<double>> forward, backward, filter, previous;
};

struct WindowBuffer {
  std::vector<std::complex<double>> samples;
};

}  // namespace

// The returned reference points into the thread's buffer and holds only until the next ReadWindow
// on that thread.
const ArGridFTA::Window& ArGridFTA::ReadWindow(const AnalyticSignalClass& signal, int offset) const {
  Window& window = ThreadBuffers<WindowBuffer>().samples;
  window.resize(WindowSize);
  const int first = WindowStart(signal, offset);
  const PowerOfTwoScaling scaling = WindowScaling(signal, offset);
  bool allZero = true;
  for (int j = 0; j < WindowSize; ++j) {
    window[j] = scaling.Apply(SampleAt(signal, first + j));
    allZero = allZero && window[j] == 0.0;
  }
  if (allZero) throw std::domain_error("window of zeros");
  return window;
}

void ArGridFTA::StoreFilterSpectrum(int offset, const std::complex<double>* filter, int order) {
  double* spectrum = Buffers().re.data();
  const int failure = PredictionErrorSpectrum(filter, order, 1.0, spectrum, FftSize, Plan(), &ThreadBuffers<SpectrumWork>());
  if (failure != 0) throw std::runtime_error("transform refused");
  // The column index is the offset in steps; for example, offset 300 with Step 100 fills column 3.
  const int column = offset / Step;
  StoreNormalisedBins(column, spectrum, 0.0, false);
}

void BurgFTA::ComputeWindow(const AnalyticSignalClass& signal, int offset) {
  const int w = WindowSize;
  const int p = FitOrder();
  // An order that is not below the window leaves this column untouched.
  if (w == 0 || p >= w) return;
  auto& [forward, backward, filter, previous] = ThreadBuffers<BurgBuffers>();
  // The window is copied because the lattice overwrites both error arrays.
  forward = ReadWindow(signal, offset);
  backward = forward;
  filter.assign(p + 1, 0.0);
  filter[0] = 1.0;
  for (int m = 0; m < p; ++m) {
    std::complex<double> s = 0.0;
    double d = 0.0;
    for (int j = m + 1; j < w; ++j) {
      s += forward[j] * std::conj(backward[j - 1]);
      d += std::norm(forward[j]) + std::norm(backward[j - 1]);
    }
    if (d == 0.0) break;  // the errors vanished: the model is complete
    const std::complex<double> k = -2.0 * s / d;
    // Running j downward keeps backward[j-1] at its previous-stage value while forward[j] and
    // backward[j] use it.
    for (int j = w - 1; j > m; --j) {
      const std::complex<double> f = forward[j];
      forward[j] = f + k * backward[j - 1];
      backward[j] = backward[j - 1] + std::conj(k) * f;
    }
    // The old coefficients are saved because the update reads them mirrored while filter changes
    // in place.
    previous.assign(filter.begin(), filter.begin() + m + 1);
    for (int i = 1; i <= m; ++i) filter[i] = previous[i] + k * std::conj(previous[m + 1 - i]);
    filter[m + 1] = k;
    if (1.0 - std::norm(k) < 1e-10) break;
  }
  // After an early break, the unused coefficients stay zero from the assign, so passing p is
  // harmless.
  StoreFilterSpectrum(offset, filter.data(), p);
}

void CovarModFTA::ComputeWindow(const AnalyticSignalClass& signal, int offset) {
  const int w = WindowSize;
  const int p = FitOrder();
  if (w == 0) return;
  const Window& window = ReadWindow(signal, offset);
  // The order is checked only after ReadWindow, so an all-zero window is refused first.
  if (p >= w) throw std::domain_error("order outside the window");
  using Complex = std::complex<long double>;
  std::vector<Complex> x(window.begin(), window.end());
  std::vector<Complex> matrix(static_cast<std::size_t>(p) * p), rhs(p), solution(p);
  std::vector<Complex*> rows(p);
  for (int i = 0; i < p; ++i) rows[i] = matrix.data() + static_cast<std::size_t>(i) * p;
  for (int i = 1; i <= p; ++i) {
    Complex r = 0;
    for (int n = p; n < w; ++n) r -= x[n] * std::conj(x[n - i]) + std::conj(x[n - p]) * x[n - p + i];
    rhs[i - 1] = r;
    for (int j = 1; j <= p; ++j) {
      Complex sum = 0;
      for (int n = p; n < w; ++n) sum += std::conj(x[n - i]) * x[n - j] + x[n - p + i] * std::conj(x[n - p + j]);
      rows[i - 1][j - 1] = sum;
    }
  }
  // With order 0 there is no system, and the filter stays at 1, giving a flat spectrum.
  if (p > 0) SolveComplexSystem(p, rows.data(), rhs.data(), solution.data());
  std::vector<std::complex<double>> filter(p + 1);
  filter[0] = 1.0;
  for (int i = 0; i < p; ++i) filter[i + 1] = std::complex<double>(solution[i]);
  StoreFilterSpectrum(offset, filter.data(), p);
}

}  // namespace vorenta
