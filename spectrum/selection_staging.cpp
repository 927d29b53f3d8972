/*
 * Turns the inclusive selection start .. end of the two channels into complex samples, with
 * SelectionLength as the common count. StageSelection copies a prefix into SampleBuffer unscaled.
 * SelectionScaling derives a power-of-two scaling from the whole selection and ReadSelection
 * applies it to every sample. RecordSampleBufferUse reports how much of SampleBuffer a run's model
 * and forecast occupy.
 */
#include "spectrum/selection_staging.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vorenta {

std::int64_t SelectionLength(std::int32_t start, std::int32_t end) {
  const std::int64_t length = static_cast<std::int64_t>(end) - start + 1;
  return length > 0 ? length : 0;
}

int StageSelection(std::int32_t start, std::int32_t end) {
  // The cap is taken in 64 bits before narrowing: a 15000-sample selection stages only
  // SampleBuffer's 10000 entries.
  const int staged = static_cast<int>(std::min<std::int64_t>(SelectionLength(start, end), kSampleBufferLength));
  for (int n = 0; n < staged; ++n) {
    // start + n stays within int32: n < N means start + n <= end.
    const std::int32_t index = start + n;
    SampleBuffer[n] = ComplexSample{Channel1[index], Channel2[index]};
  }
  return staged;
}

PowerOfTwoScaling SelectionScaling(std::int32_t start, std::int32_t end) {
  return PowerOfTwoScaling::ForSamples(SelectionLength(start, end), [start](std::int64_t n) {
    const ComplexSample sample = SelectionSample(start, n);
    return std::complex<double>(sample.re, sample.im);
  });
}

std::vector<ComplexSample> ReadSelection(std::int32_t start, std::int32_t end, int room,
                                         const PowerOfTwoScaling& scaling) {
  const std::int64_t length = SelectionLength(start, end);
  // A negative room counts as none; the value-initialised tail stays zero for the forecast.
  std::vector<ComplexSample> samples(static_cast<std::size_t>(length + std::max(room, 0)));
  for (std::int64_t n = 0; n < length; ++n) {
    samples[static_cast<std::size_t>(n)] = scaling.Apply(SelectionSample(start, n));
  }
  return samples;
}

bool AllSamplesZero(std::span<const ComplexSample> samples) {
  // Both tests return true for an empty span.
  return std::all_of(samples.begin(), samples.end(),
                     [](const ComplexSample& sample) { return sample.re == 0.0 && sample.im == 0.0; });
}

bool AllSamplesFinite(std::span<const ComplexSample> samples) {
  return std::all_of(samples.begin(), samples.end(),
                     [](const ComplexSample& sample) { return std::isfinite(sample.re) && std::isfinite(sample.im); });
}

void RecordSampleBufferUse(SpectrumRunReport& report, std::int64_t selectionLength, int forecastLength) {
  report.AnalysedLength = selectionLength;
  // Example: 9950 samples with a 100-sample forecast give ModelLength 9950 and, with 50 entries
  // left, ForecastLength 50.
  report.ModelLength = static_cast<int>(std::clamp<std::int64_t>(selectionLength, 0, kSampleBufferLength));
  const std::int64_t room = kSampleBufferLength - std::max<std::int64_t>(selectionLength, 0);
  report.ForecastLength = static_cast<int>(std::clamp<std::int64_t>(room, 0, std::max(forecastLength, 0)));
}

}  // namespace vorenta
