#pragma once
// The harmonic model of the phase measurement: given samples x_n and a phase
// track psi_n, the least-squares fit of
//   m_n = sum_{h=0..K} c_h * exp(i*h*psi_n)
// (h = 0 a constant, h = 1 the fundamental, h >= 2 its harmonics), solved
// through SolveByMinimising on the real normal equations in
// (Re c_0 .. Re c_K, Im c_0 .. Im c_K); then each model value is scaled to
// the signal's modulus, y_n = m_n * |x_n| / |m_n|.

#include <array>
#include <complex>
#include <span>

namespace vorenta {

inline constexpr int kLargestModeCount = 5;

// The mode count as the "Modes=" field takes it: limited to 1 .. 5.
int ClampModeCount(int modes);

// An angle wrapped into -pi .. pi; a value that is not finite reads as 0.
double WrapPhase(double angle);

// `value` scaled to `modulus` (value * modulus / |value|), the scaling of the
// model to the signal's modulus. A value of exactly 0 has no direction and
// stays 0 rather than becoming 0/0; so does a value that is not finite.
std::complex<double> ToModulus(std::complex<double> value, double modulus);

struct HarmonicFitSettings {
  int modes = 1;  // K, limited to 1 .. 5
  // On: the fundamental keeps its fitted phase, which the fit reports.
  // Off: the fundamental's phase is replaced by initialPhase (its modulus
  // kept) before the model is evaluated.
  bool autoPhase = true;
  double initialPhase = 0.0;  // radians
};

// What the tab shows in place of the relative error when the signal along
// the line is zero (HarmonicFitResult::signalIsZero).
inline constexpr char kZeroSignalMessage[] = "The signal along the line is zero: there is no phase to measure";

struct HarmonicFitResult {
  int modes = 1;  // the K used
  // c_0 .. c_K in the signal's units, c_1 after the phase rule above;
  // entries beyond K are 0.
  std::array<std::complex<double>, kLargestModeCount + 1> coefficients{};
  // The fundamental's phase, wrapped into -pi .. pi: the fitted one with
  // autoPhase, otherwise the initial phase.
  double phase = 0.0;
  // E / S with E = sum |x_n - y_n|^2 and S = sum |x_n|^2.
  double relativeError = 0.0;
  // Every sample is 0 (or there is none). Nothing can be measured: the
  // model is all zeros, which reproduces the signal exactly, so the
  // relative error is 0; the phase is the initial one, wrapped.
  bool signalIsZero = false;
};

// Fits samples[0 .. n) along phase[0 .. n) (n = samples.size(); phase and
// model at least as long) and writes y_n = ToModulus(m_n, |x_n|) into
// model[n] (a model value of exactly 0 stays 0). The fit works on the samples divided by their largest component,
// so any finite signal gives finite results. Not re-entrant (the
// minimiser's storage is process-wide).
HarmonicFitResult FitHarmonics(std::span<const std::complex<double>> samples, std::span<const double> phase,
                               const HarmonicFitSettings& settings, std::span<std::complex<double>> model);

}  // namespace vorenta
