#pragma once
// The selection as the spectrum runs read it: whole for the computation,
// its first 10000 samples staged in SampleBuffer for the upper charts.

#include <cstdint>
#include <span>
#include <vector>

#include "core/power_of_two_scaling.h"
#include "core/signal_store.h"
#include "spectrum/spectrum_run.h"

namespace vorenta {

// Number of samples in the inclusive range start .. end: end - start + 1, or 0
// when end < start. Computed in 64 bits, so no pair of int32 bounds overflows.
std::int64_t SelectionLength(std::int32_t start, std::int32_t end);

// Copies the first min(N, 10000) samples of the selection start .. end into
// SampleBuffer: SampleBuffer[n] := (Channel1[start + n], Channel2[start + n])
// (reads outside a channel give 0). Entries past the staged ones keep their
// content. Returns the staged count (0 for an empty selection).
int StageSelection(std::int32_t start, std::int32_t end);

// Sample n of the selection starting at `start` (n < its length, so the index
// fits in int32): (Channel1[start + n], Channel2[start + n]), 0 outside a channel.
inline ComplexSample SelectionSample(std::int32_t start, std::int64_t n) {
  const auto index = static_cast<std::int32_t>(start + n);
  return ComplexSample{Channel1[index], Channel2[index]};
}

// The scaling that brings the selection start .. end to order one before an
// estimate (PowerOfTwoScaling::ForSamples over its samples; none for an
// empty selection).
PowerOfTwoScaling SelectionScaling(std::int32_t start, std::int32_t end);

// The whole selection start .. end as complex samples (reads outside a
// channel give 0), each multiplied by `scaling`, followed by `room` zero
// entries for a forecast. Throws std::bad_alloc when memory is short.
std::vector<ComplexSample> ReadSelection(std::int32_t start, std::int32_t end, int room = 0,
                                         const PowerOfTwoScaling& scaling = {});

// True when every sample has zero real and imaginary parts: a selection with
// nothing to estimate from.
bool AllSamplesZero(std::span<const ComplexSample> samples);

// True when no real or imaginary part is infinite or NaN: a model scaled back
// that is still fit to show.
bool AllSamplesFinite(std::span<const ComplexSample> samples);

// Fills AnalysedLength, ModelLength and ForecastLength of `report` for a run
// over `selectionLength` samples whose model or staged samples start at
// SampleBuffer[0], followed by `forecastLength` forecast samples as far as
// SampleBuffer reaches.
void RecordSampleBufferUse(SpectrumRunReport& report, std::int64_t selectionLength, int forecastLength);

}  // namespace vorenta
