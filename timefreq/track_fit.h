#pragma once
// The harmonic fit along a tracked ridge: the track gives one frequency per
// window, the window of column c centred `step` * c samples after the first
// selected sample; the fit needs one per sample. The frequency is linearly
// interpolated between window centres (the last one's kept beyond it), its
// trapezoidal integral per sample is the phase, and the samples are fitted
// along that phase with FitHarmonics.

#include <complex>
#include <span>

#include "timefreq/harmonic_fit.h"

namespace vorenta {

// samples[n] is the selection's sample n (column 0's centre at n = 0);
// model must be at least as long. An empty track fits nothing: a zero model
// and the result of an all-zero signal.
HarmonicFitResult FitAlongTrack(std::span<const std::complex<double>> samples, std::span<const double> frequency,
                                int step, const HarmonicFitSettings& settings, std::span<std::complex<double>> model);

}  // namespace vorenta
