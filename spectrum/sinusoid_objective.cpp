/*
 * Fits complex exponentials at given angular frequencies to the fit buffers by linear least
 * squares and reports residual energy over data energy. SolveComplexAmplitudes writes the
 * frequencies in cycles into ComponentTable.Frequency and solves normal equations whose matrix
 * comes from closed-form Dirichlet sums. StoreModel then sums the model into SampleBuffer and
 * measures the residual. Each entry point overwrites ComponentTable and SampleBuffer entries, and
 * non-finite results throw VorentaError.
 */
#include "spectrum/sinusoid_objective.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/error.h"
#include "core/signal_store.h"
#include "numeric/fp_guard.h"
#include "numeric/gauss_solve.h"
#include "spectrum/fit_buffers.h"
#include "spectrum/result_model.h"
#include "spectrum/selection_staging.h"

namespace vorenta {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Equals 1/(2*pi), turning radians per sample into cycles per sample.
constexpr double kCyclesPerRadian = 0.15915494309189534;
// Bounds each real and imaginary part of a coefficient before the model is summed;
// EvaluateSinusoidModel derives amplitude and phase from the unclamped solution.
constexpr double kLargestCoefficient = 1e30;
constexpr double kSmallestPhasedAmplitude = 1e-30;
// After alias reduction, differences within this count as equal frequencies, whose sum is exactly
// N.
constexpr double kSameFrequency = 1e-15;

// One real least-squares system of a given size, kept between calls.
struct GramSystem {
  int size = -1;
  std::vector<double> rhs;
  std::vector<double> solution;
  std::vector<double> matrix;
  std::vector<double*> rows;
  std::vector<std::complex<double>> coefficients;

  void Resize(int newSize, int terms) {
    // Storage is rebuilt only when the size changes, so repeated calls of one size reuse it; the
    // coefficients are reset to `terms` zeros on every call.
    if (newSize != size) {
      size = newSize;
      rhs.assign(size, 0.0);
      solution.assign(size, 0.0);
      matrix.assign(static_cast<std::size_t>(size) * size, 0.0);
      rows.resize(size);
      for (int i = 0; i < size; ++i) rows[i] = matrix.data() + static_cast<std::size_t>(i) * size;
    }
    coefficients.assign(terms, {});
  }
};

GramSystem objectiveSystem;
GramSystem evaluationSystem;
GramSystem realAmplitudeSystem;

// sum_{m<N} exp(i*2*pi*delta*m) in closed form. The sum is periodic in delta
// with period 1, so delta is first reduced to the nearest alias: otherwise a
// difference of one whole cycle would divide by sin(pi) ~ 1e-16.
std::complex<double> DirichletSum(double delta, int sampleCount) {
  // Example: delta 1.0000001 becomes 1e-7, and -0.7 becomes 0.3.
  delta -= std::round(delta);
  if (std::abs(delta) <= kSameFrequency) return {static_cast<double>(sampleCount), 0.0};
  const double twiceSine = 2 * std::sin(std::numbers::pi * delta);
  const double outer = kTwoPi * delta * (sampleCount - 0.5);
  // Example: N = 2, delta = 0.25 gives 0.5 + 0.5 and (0.7071 + 0.7071)/1.4142, that is 1 + i,
  // which equals 1 + exp(i*pi/2).
  return {std::sin(outer) / twiceSine + 0.5, (std::cos(std::numbers::pi * delta) - std::cos(outer)) / twiceSine};
}

std::complex<double> UnitPhasorAt(double angle) { return {std::cos(angle), std::sin(angle)}; }

std::complex<double> UnitPhasor(double frequency, int m) { return UnitPhasorAt(kTwoPi * frequency * m); }

void RequireCount(int n) {
  // Rejects n before any table or system is sized from it.
  if (n < 0 || n > kLargestObjectiveCount) throw VorentaError(kSinusoidFitFailureMessage);
}

double RelativeError(double residualEnergy, double dataEnergy) {
  // Near-zero data energy divides by 1, so an all-zero selection yields the absolute residual
  // instead of a division by zero.
  return residualEnergy / (dataEnergy < 1e-20 ? 1.0 : dataEnergy);
}

double FitDataEnergy(int sampleCount) {
  double energy = 0;
  for (int m = 0; m < sampleCount; ++m) energy += FitBufferRe[m] * FitBufferRe[m] + FitBufferIm[m] * FitBufferIm[m];
  return energy;
}

// Stores f_l = omega_l/(2*pi) (and f_n = 0) into Frequency[0 .. n], then
// solves the normal equations of the complex amplitudes of those n+1 terms:
// a_l in system.solution[l], u_l in system.solution[n+1+l] (unclamped).
void SolveComplexAmplitudes(GramSystem& system, int n, const double* omega, int sampleCount) {
  const int terms = n + 1;
  system.Resize(2 * terms, terms);
  double* frequency = ComponentTable.Frequency.data();
  for (int l = 0; l < n; ++l) frequency[l] = omega[l] * kCyclesPerRadian;
  frequency[n] = 0.0;

  // The right-hand side is the only part that loops over samples: O((n+1)*N) phasor evaluations.
  for (int l = 0; l < terms; ++l) {
    double cosine = 0;
    double sine = 0;
    for (int m = 0; m < sampleCount; ++m) {
      const std::complex<double> phasor = UnitPhasor(frequency[l], m);
      // cosine is the real part of sum x_m*conj(p_m) and sine its negated imaginary part, for data
      // x_m and term phasor p_m.
      cosine += FitBufferRe[m] * phasor.real() + FitBufferIm[m] * phasor.imag();
      sine += FitBufferRe[m] * phasor.imag() - FitBufferIm[m] * phasor.real();
    }
    system.rhs[l] = cosine;
    system.rhs[terms + l] = sine;
  }

  double* const* g = system.rows.data();
  // Only pairs j >= i are computed; each fills its own entries and the mirrored ones, with the
  // sine entries negated in the mirror because the sum for -delta is the conjugate.
  for (int i = 0; i < terms; ++i) {
    for (int j = i; j < terms; ++j) {
      const std::complex<double> sum = DirichletSum(frequency[i] - frequency[j], sampleCount);
      const double c = sum.real();
      const double s = sum.imag();
      g[i][j] = c;
      g[i][terms + j] = s;
      g[terms + i][j] = s;
      g[terms + i][terms + j] = -c;
      g[j][i] = c;
      g[j][terms + i] = -s;
      g[terms + j][i] = -s;
      g[terms + j][terms + i] = -c;
    }
  }
  RealGaussSolve(2 * terms, system.rows.data(), system.rhs.data(), system.solution.data());
}

void ClampCoefficients(GramSystem& system, int terms) {
  for (int l = 0; l < terms; ++l) {
    system.coefficients[l] = {std::clamp(system.solution[l], -kLargestCoefficient, kLargestCoefficient),
                              std::clamp(system.solution[terms + l], -kLargestCoefficient, kLargestCoefficient)};
  }
}

// The model at the frequencies in Frequency[0 .. terms-1] with the given
// coefficients, for m = 0 .. sampleCount+forecastLength-1, goes into
// SampleBuffer[m] as far as SampleBuffer reaches. Returns the residual
// energy against the sampleCount fit-buffer samples.
double StoreModel(const std::vector<std::complex<double>>& coefficients, int sampleCount, int forecastLength) {
  const double* frequency = ComponentTable.Frequency.data();
  const int terms = static_cast<int>(coefficients.size());
  // The model stops at SampleBuffer's end, but the loop runs to max(N, stored) so the residual
  // covers every fit sample: with N = 12000 and a 100-sample forecast, 10000 entries are stored
  // and the residual is summed over all 12000.
  const auto stored = static_cast<int>(
      std::min<std::int64_t>(static_cast<std::int64_t>(sampleCount) + forecastLength, kSampleBufferLength));
  double residual = 0;
  for (int m = 0; m < std::max(sampleCount, stored); ++m) {
    std::complex<double> model;
    for (int l = 0; l < terms; ++l) model += coefficients[l] * UnitPhasor(frequency[l], m);
    if (m < stored) SampleBuffer[m] = ComplexSample{model.real(), model.imag()};
    if (m < sampleCount) residual += std::norm(model - std::complex<double>(FitBufferRe[m], FitBufferIm[m]));
  }
  return residual;
}

void RequireFinite(const FloatingPointGuard& guard, double value) {
  // Throws when the guard reports a floating-point fault during the computation or the value is
  // infinite or NaN.
  if (guard.Faulted() || !std::isfinite(value)) throw VorentaError(kSinusoidFitFailureMessage);
}

}  // namespace

// With forecast 0, only SampleBuffer[0 .. N-1] (as far as it reaches) and Frequency[0 .. n]
// change; Amplitude and Phase keep what the last evaluation left.
void SinusoidObjective(int n, const double* omega, double* f) {
  RequireCount(n);
  const FloatingPointGuard guard;
  const int sampleCount = FitSampleCount();
  SolveComplexAmplitudes(objectiveSystem, n, omega, sampleCount);
  ClampCoefficients(objectiveSystem, n + 1);
  const double residual = StoreModel(objectiveSystem.coefficients, sampleCount, 0);
  *f = RelativeError(residual, FitDataEnergy(sampleCount));
  RequireFinite(guard, *f);
}

void EvaluateSinusoidModel(int n, const double* omega, double* f) {
  RequireCount(n);
  const FloatingPointGuard guard;
  const int sampleCount = FitSampleCount();
  const int terms = n + 1;
  SolveComplexAmplitudes(evaluationSystem, n, omega, sampleCount);
  // Entry n gives the constant term's amplitude and phase; atan2 puts the phase in -pi .. pi.
  for (int l = 0; l < terms; ++l) {
    const double a = evaluationSystem.solution[l];
    const double u = evaluationSystem.solution[terms + l];
    const double amplitude = std::sqrt(a * a + u * u);
    ComponentTable.Amplitude[l] = amplitude;
    ComponentTable.Phase[l] = amplitude > kSmallestPhasedAmplitude ? std::atan2(u, a) : 0.0;
  }
  ClampCoefficients(evaluationSystem, terms);
  const double residual = StoreModel(evaluationSystem.coefficients, sampleCount, kModelForecastLength);
  *f = RelativeError(residual, FitDataEnergy(sampleCount));
  RequireFinite(guard, *f);
}

// Real amplitudes only: each frequency is wrapped once into -0.5 .. 0.5 cycles (omega 4 gives
// 0.6366, stored as -0.3634), with no constant term and every phase 0.
void RealAmplitudeObjective(int n, const double* omega, double* f) {
  RequireCount(n);
  const FloatingPointGuard guard;
  const int sampleCount = FitSampleCount();
  GramSystem& system = realAmplitudeSystem;
  system.Resize(n, n);
  double* frequency = ComponentTable.Frequency.data();
  for (int l = 0; l < n; ++l) {
    double cycles = omega[l] * kCyclesPerRadian;
    if (cycles > 0.5) cycles -= 1.0;
    if (cycles < -0.5) cycles += 1.0;
    frequency[l] = cycles;
  }
  frequency[n] = 0.0;

  for (int l = 0; l < n; ++l) {
    double cosine = 0;
    // Only the real projection is needed because the coefficients are real.
    for (int m = 0; m < sampleCount; ++m) {
      const std::complex<double> phasor = UnitPhasor(frequency[l], m);
      cosine += FitBufferRe[m] * phasor.real() + FitBufferIm[m] * phasor.imag();
    }
    system.rhs[l] = cosine;
  }
  double* const* g = system.rows.data();
  for (int i = 0; i < n; ++i) {
    // The diagonal is the Dirichlet sum at delta 0, which is N.
    g[i][i] = sampleCount;
    // The real part of the Dirichlet sum is even in delta, so the matrix is symmetric and one
    // value fills both entries.
    for (int j = i + 1; j < n; ++j) g[i][j] = g[j][i] = DirichletSum(frequency[j] - frequency[i], sampleCount).real();
  }
  RealGaussSolve(n, system.rows.data(), system.rhs.data(), system.solution.data());

  for (int l = 0; l < n; ++l) {
    ComponentTable.Amplitude[l] = system.solution[l];
    ComponentTable.Phase[l] = 0.0;
    system.coefficients[l] = {system.solution[l], 0.0};
  }
  ComponentTable.Amplitude[n] = 0.0;
  const double residual = StoreModel(system.coefficients, sampleCount, 0);
  *f = RelativeError(residual, FitDataEnergy(sampleCount));
  RequireFinite(guard, *f);
}

// Evaluates the given amplitudes, frequencies in cycles and phases directly against the
// selection's channels rather than the fit buffers, writing the model with its forecast back into
// SampleBuffer in selection units.
double SynthesiseModel(int count, const double* amplitude, const double* frequency, const double* phase,
                       std::int32_t selectionStart, std::int32_t selectionEnd) {
  const FloatingPointGuard guard;
  const std::int64_t sampleCount = SelectionLength(selectionStart, selectionEnd);
  const std::int64_t stored = std::min<std::int64_t>(sampleCount + kModelForecastLength, kSampleBufferLength);
  // Sums of squares of data far from order one underflow or overflow, and
  // the energy test is absolute: measure on the scaled data.
  const PowerOfTwoScaling scaling = SelectionScaling(selectionStart, selectionEnd);
  std::vector<double> scaledAmplitude(std::max(count, 0));
  for (int j = 0; j < count; ++j) scaledAmplitude[j] = scaling.Apply(amplitude[j]);
  double residual = 0;
  double energy = 0;
  for (std::int64_t m = 0; m < std::max(sampleCount, stored); ++m) {
    std::complex<double> model;
    for (int j = 0; j < count; ++j) {
      model += scaledAmplitude[j] * UnitPhasorAt(kTwoPi * frequency[j] * static_cast<double>(m) + phase[j]);
    }
    if (m < stored) SampleBuffer[m] = scaling.Undo(ComplexSample{model.real(), model.imag()});
    if (m < sampleCount) {
      // selectionStart + m <= selectionEnd, so the index fits in int32.
      const auto index = static_cast<std::int32_t>(selectionStart + m);
      const std::complex<double> data = scaling.Apply(std::complex<double>(Channel1[index], Channel2[index]));
      residual += std::norm(model - data);
      energy += std::norm(data);
    }
  }
  const double error = RelativeError(residual, energy);
  RequireFinite(guard, error);
  return error;
}

}  // namespace vorenta
