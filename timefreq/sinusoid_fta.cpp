/*
 * Fits each window with the search the header describes and stores one column per window.
 * ComputeWindow sizes the work arrays and has the subclass load the window into the fit buffers
 * and the start spectrum. It then runs Iterations searches through RunIteration, keeps the lowest
 * objective value in best_, and asks for a restart from it after a clear gain. The final
 * evaluation of best_ comes just before StoreColumn, which sorts the component table by frequency,
 * builds raw and merged lines, and writes one frequency row and one normalised value row per line.
 * Subclasses choose the loaded sequence, objective, phase reference, merging and cell values.
 */
#include "timefreq/sinusoid_fta.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/random.h"
#include "numeric/fft.h"
#include "numeric/fp_guard.h"
#include "numeric/quasi_newton.h"
#include "numeric/simplex_minimiser.h"
#include "spectrum/fit_buffers.h"
#include "spectrum/merge_lines.h"
#include "spectrum/sinusoid_objective.h"

namespace vorenta {
namespace {

constexpr double kPi = std::numbers::pi;
// Objective value of a failed or faulted iteration; ComputeWindow keeps only values below its
// running best, so such an iteration never replaces best_.
constexpr double kNoFit = 1e300;
// A row beyond the merged lines: a frequency outside every view.
constexpr double kAbsentFrequency = -123.0;

// Brings an angle into -π .. π by whole turns: 4 becomes 4 - 2π ≈ -2.28.
double WrapAngle(double omega) {
  while (omega > kPi) omega -= 2 * kPi;
  while (omega < -kPi) omega += 2 * kPi;
  return omega;
}

}  // namespace

SinusoidFitFTA::SinusoidFitFTA(int exponents, int iterations)
    : Exponents(exponents),
      Iterations(iterations),
      spectrumRe_(kSinusoidStartSpectrumLength),
      spectrumIm_(kSinusoidStartSpectrumLength) {}

void SinusoidFitFTA::PrepareBuffers(int windowSize) {
  WindowSize = windowSize;
  // Work arrays are resized only when Exponents differs from the count they were sized for, so
  // they and best_ keep their contents from window to window.
  if (allocatedCount_ == Exponents) return;
  const int n = std::max(Exponents, 0);
  parameters_.assign(n, 0.0);
  best_.assign(n, 0.0);
  // Each parameter is an angular frequency, bounded to -π .. π for the quasi-Newton search.
  lower_.assign(n, -kPi);
  upper_.assign(n, kPi);
  trial_.assign(n, 0.0);
  secondTrial_.assign(n, 0.0);
  centroid_.assign(n, 0.0);
  steps_.assign(n, 0.0);
  vertexValues_.assign(n + 1, 0.0);
  // The simplex holds n + 1 vertices of n parameters each.
  simplex_.assign(static_cast<std::size_t>(n + 1) * n, 0.0);
  allocatedCount_ = Exponents;
}

void SinusoidFitFTA::StartFromSpectrumPeaks() {
  int failure = 0;
  ComplexFft(spectrumRe_.data(), spectrumIm_.data(), kSinusoidStartSpectrumLength, failure);
  std::vector<double> power(kSinusoidStartSpectrumLength);
  for (int k = 0; k < kSinusoidStartSpectrumLength; ++k) {
    power[k] = spectrumRe_[k] * spectrumRe_[k] + spectrumIm_[k] * spectrumIm_[k];
  }
  std::vector<int> peaks;
  for (int k = 1; k + 1 < kSinusoidStartSpectrumLength; ++k)
    if (power[k] > power[k - 1] && power[k] > power[k + 1]) peaks.push_back(k);
  // Exchange sort, strongest first: the order of equal peaks follows it.
  for (std::size_t i = 0; i < peaks.size(); ++i)
    for (std::size_t j = i + 1; j < peaks.size(); ++j)
      if (power[peaks[j]] > power[peaks[i]]) std::swap(peaks[i], peaks[j]);
  int filled = 0;
  for (int k : peaks) {
    if (filled >= Exponents) break;
    // k * 1e-4 is k / kSinusoidStartSpectrumLength cycles per sample, and bins above 0.5 are
    // negative frequencies: k = 9000 gives 0.9, then -0.1, and a start angle of -0.2π. The bins at
    // zero and at exactly 0.5 give no start value.
    double f = k * 1e-4;
    if (f == 0.0 || f == 0.5) continue;
    if (f > 0.5) f = -(1 - f);
    parameters_[filled++] = 2 * kPi * f;  // unfilled ones keep the previous window's values
  }
}

double SinusoidFitFTA::RunIteration(int iteration, int& restarts) {
  const int n = Exponents;
  // A fault inside one iteration discards only that iteration, so its flags
  // must not reach the window's own fault test.
  FloatingPointGuard guard;
  double value = kNoFit;
  try {
    if (iteration == 0) {
      StartFromSpectrumPeaks();
      double start = 0;
      FinalEvaluation()(n, parameters_.data(), &start);
      value = BoundedQuasiNewton(n, parameters_.data(), lower_.data(), upper_.data(), Objective());
    } else {
      // Later iterations run the simplex from best_ when ComputeWindow has asked for a restart,
      // otherwise from a random point spread over -π .. π.
      if (restarts > 0) {
        --restarts;
        parameters_ = best_;
      } else {
        for (double& p : parameters_) p = 2 * kPi * (RandomRange(0, 1000000) * 1e-6) - kPi;
      }
      int failure = 0;
      SimplexMinimise(n, parameters_.data(), value, 1e-12, n + 1, trial_.data(), secondTrial_.data(),
                      centroid_.data(), steps_.data(), vertexValues_.data(), simplex_.data(), Objective(),
                      200 * n, failure);
    }
    // A floating-point fault or a non-finite value counts as no fit.
    if (guard.Faulted() || !std::isfinite(value)) value = kNoFit;
  } catch (const std::exception&) {
    value = kNoFit;
  }
  guard.Reset();
  return value;
}

void SinusoidFitFTA::ComputeWindow(const AnalyticSignalClass& signal, int offset) {
  const int n = Exponents;
  // Throws before anything is loaded, so such a window writes no column.
  if (n < 1) throw std::domain_error("no exponents to fit");
  PrepareBuffers(WindowSize);
  LoadWindow(signal, offset);

  double best = kNoFit;
  int restarts = 0;
  for (int i = 0; i < Iterations; ++i) {
    const double value = RunIteration(i, restarts);
    if (value < best) {
      // A gain of more than 0.1% of the previous best makes the next iteration restart from the
      // new best: 1.0 falling to 0.99 is a 1% gain and asks for one. A first success far below
      // kNoFit also asks for one.
      if ((best - value) / best > 0.001) restarts = 1;
      best = value;
      for (int l = 0; l < n; ++l) best_[l] = WrapAngle(parameters_[l]);
    }
  }
  double ignored = 0;
  // StoreColumn reads the component table next, so best_ is evaluated last. If no iteration
  // succeeded, best_ still holds its earlier values.
  FinalEvaluation()(n, best_.data(), &ignored);
  // Windows are Step samples apart, so offset 96 with Step 32 is column 3.
  StoreColumn(offset / Step);
}

void SinusoidFitFTA::StoreColumn(int column) {
  const int n = Exponents;
  auto& table = ComponentTable;
  // Exchange sort of the n + 1 table entries by ascending frequency, carrying amplitude and phase
  // along.
  for (int i = 0; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if (table.Frequency[j] < table.Frequency[i]) {
        std::swap(table.Frequency[i], table.Frequency[j]);
        std::swap(table.Amplitude[i], table.Amplitude[j]);
        std::swap(table.Phase[i], table.Phase[j]);
      }
    }
  }
  Lines.Raw.clear();
  Lines.Merged.clear();
  for (int k = 0; k <= n; ++k) {
    const double f = table.Frequency[k];
    const double a = table.Amplitude[k];
    const double phase = table.Phase[k];
    const double theta = LineAngle(f, phase);
    const SinModel line{f, a, phase, -a * f * std::sin(theta), a * f * std::cos(theta)};
    Lines.Raw.push_back(line);
    Lines.Merged.push_back(line);
  }
  // Merging may leave fewer merged lines than raw ones; the rows past them get kAbsentFrequency
  // and the value 0.
  MergeWindowLines();

  double* power = PowerMatrix.Column(column);
  double* frequency = FrequencyMatrix.Column(column);
  for (int r = 0; r <= n; ++r) {
    const bool present = r < static_cast<int>(Lines.Merged.size());
    frequency[r] = FrequencyFactor() * (present ? Lines.Merged[r].Frequency : kAbsentFrequency);
    power[r] = present ? CellValue(Lines.Merged[r]) : 0.0;
  }
  const double maximum = *std::max_element(power, power + n + 1);
  const double m = std::max(maximum, MaximumFloor());
  // Values are divided by the column's largest value, or by MaximumFloor if that is larger: 2, 4,
  // 1 become 0.5, 1, 0.25. A divisor within 1e-10 of zero zeroes the column.
  for (int r = 0; r <= n; ++r) power[r] = std::fabs(m) > 1e-10 ? power[r] / m : 0.0;
}

void SimplexFTA::LoadWindow(const AnalyticSignalClass& signal, int offset) {
  const int w = WindowSize;
  // The window is zero-padded to the start spectrum length, so it may not exceed it.
  if (w > kSinusoidStartSpectrumLength) throw std::length_error("window longer than the start spectrum");
  std::fill(spectrumRe_.begin(), spectrumRe_.end(), 0.0);
  std::fill(spectrumIm_.begin(), spectrumIm_.end(), 0.0);
  const int first = WindowStart(signal, offset);
  const PowerOfTwoScaling scaling = WindowScaling(signal, offset);
  SizeFitBuffers(w);
  for (int j = 0; j < w; ++j) {
    const std::complex<double> x = scaling.Apply(SampleAt(signal, first + j));
    // Each scaled sample goes both to the fit buffers and to the start spectrum.
    FitBufferRe[j] = spectrumRe_[j] = x.real();
    FitBufferIm[j] = spectrumIm_[j] = x.imag();
  }
}

ObjectiveFunction SimplexFTA::Objective() const { return SinusoidObjective; }
ObjectiveFunction SimplexFTA::FinalEvaluation() const { return EvaluateSinusoidModel; }

double SimplexFTA::LineAngle(double frequency, double phase) const {
  // Window 64 and frequency 0.1 add 2π·3.2 to the phase.
  return 2 * kPi * frequency * WindowSize / 2 + phase;  // the phase at the window centre
}

WVS_FTA::WVS_FTA(int exponents, int iterations) : SinusoidFitFTA(exponents, iterations) {
  // Lag-product frequencies are halved when stored (FrequencyFactor 0.5), so the view spans a
  // quarter cycle per sample each way: a fit at 0.4 is reported at 0.2.
  FreqMax = 0.25;
  FreqMin = -0.25;
}

void WVS_FTA::LoadWindow(const AnalyticSignalClass& signal, int offset) {
  const int half = WindowSize / 2;
  if (half > kSinusoidStartSpectrumLength) throw std::length_error("window longer than the start spectrum");
  std::fill(spectrumRe_.begin(), spectrumRe_.end(), 0.0);
  std::fill(spectrumIm_.begin(), spectrumIm_.end(), 0.0);
  const int centre = AnalysisStart(signal) + offset;
  const PowerOfTwoScaling scaling = WindowScaling(signal, offset);
  const auto sample = [&](int k) { return scaling.Apply(SampleAt(signal, k)); };
  SizeFitBuffers(half);
  for (int j = 0; j < half; ++j) {
    // Lag 0 is the power at the centre and is real; lag j pairs the sample j after the centre with
    // the conjugate of the sample j before.
    const std::complex<double> y = j == 0 ? std::complex<double>(std::norm(sample(centre)), 0.0)
                                          : sample(centre + j) * std::conj(sample(centre - j));
    FitBufferRe[j] = spectrumRe_[j] = y.real();
    FitBufferIm[j] = spectrumIm_[j] = y.imag();
    // Lag j is mirrored as its conjugate at index length - j, so the start spectrum belongs to a
    // conjugate-symmetric sequence and comes out real.
    if (j > 0) {
      spectrumRe_[kSinusoidStartSpectrumLength - j] = y.real();
      spectrumIm_[kSinusoidStartSpectrumLength - j] = -y.imag();
    }
  }
}

ObjectiveFunction WVS_FTA::Objective() const { return RealAmplitudeObjective; }
ObjectiveFunction WVS_FTA::FinalEvaluation() const { return RealAmplitudeObjective; }

void WVS_FTA::MergeWindowLines() {
  const int half = WindowSize / 2;
  // The second argument shrinks as the lag count grows: half 32 gives 0.2 / 32 = 0.00625.
  MergeLines(Lines, 0.2 / half, 0.0);
}

// The real amplitude projected by its phase, so a cell can be negative. MaximumFloor -1e300 lets
// the column's largest value set the divisor even when that value is below zero.
double WVS_FTA::CellValue(const SinModel& line) const { return line.Amplitude * std::cos(line.Phase); }

}  // namespace vorenta
