#pragma once
// The "Periodogram" method: the magnitude of the DFT of the whole selection
// at the 10000 frequencies k/10000, in decibels relative to its peak. No
// window, no averaging, no mean removal, no component table.

#include <cstdint>

#include "core/power_of_two_scaling.h"
#include "spectrum/spectrum_run.h"

namespace vorenta {

inline constexpr int kPeriodogramLength = 10000;

// magnitudes[k] := |X_k|, k = 0 .. 9999, where X_k = (1/sqrt(10000)) *
// sum_n x_n exp(-2*pi*i*k*n/10000) over the whole selection start .. end
// (x_n = Channel1[start + n] + i*Channel2[start + n], reads outside a channel
// give 0): the unitary FFT (numeric/fft.h) of the selection wrapped into
// 10000 bins (spectrum/wrapped_bins.h), which for N <= 10000 is the selection
// zero-padded. Bin k is the normalised frequency k/10000 (k < 5000) or
// k/10000 - 1, so exp(i*2*pi*f*n) with f > 0 peaks at bin f*10000. re and im
// are the caller's scratch of 10000 doubles each; magnitudes must hold 10000.
// Returns the FFT's failure code (0; the length 10000 = 2^4 * 5^4 cannot
// fail). An empty selection gives all zeros. With a `scaling`, every x_n is
// multiplied by it first, so the magnitudes are those of the scaled selection.
int PeriodogramMagnitudes(std::int32_t start, std::int32_t end, double* re, double* im, double* magnitudes,
                          const PowerOfTwoScaling& scaling = {});

// The run: ResultKind := periodogram; stages the selection's first 10000
// samples for the charts; SpectrumDb := PeriodogramMagnitudes of the whole
// selection brought to order one (SelectionScaling), then FinishSpectrum. ComponentTable and ComponentCount are
// untouched; SampleBuffer entries past the staged ones keep their content.
// The parameter fields are not used and are reported back unchanged. Empty
// selection: nothing computed. Throws VorentaError "Periodogram method
// problem solving" when the spectrum has no peak (an all-zero selection), on
// a floating-point fault or on exhausted memory.
SpectrumRunReport RunPeriodogram(const SpectrumRunRequest& request);

}  // namespace vorenta
