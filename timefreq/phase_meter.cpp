/*
 * Fits the harmonic model along the phase of a ridge line as the line would be after the pending
 * pointer edit. Measure edits a copy of the line and copies the selected samples. It then fills
 * the frequency track, integrates it into the phase track and passes both to FitHarmonics, which
 * writes the model, so these steps must run in that order. The four work arrays only ever grow,
 * and modelStart_ and modelLength_ mark which part of model_ is valid.
 */
#include "timefreq/phase_meter.h"

#include <algorithm>

#include "timefreq/phase_track.h"

namespace vorenta {
namespace {

// `line` with the pointer applied as its click or release would apply it.
RidgeLine WithPointer(const RidgeLine& line, const std::optional<ProspectiveNode>& pointer) {
  RidgeLine edited = line;
  if (pointer) {
    if (pointer->draggedNode >= 0) {
      edited.Move(pointer->draggedNode, pointer->column, pointer->frequency);
    } else {
      edited.Add(pointer->column, pointer->frequency);
    }
  }
  return edited;
}

template <class T>
std::span<T> Prefix(std::vector<T>& values, std::size_t length) {
  // Only grows: the arrays keep their largest size between measurements.
  if (values.size() < length) values.resize(length);
  return {values.data(), length};
}

}  // namespace

std::optional<HarmonicFitResult> PhaseMeter::Measure(const RidgeLine& line,
                                                     const std::optional<ProspectiveNode>& pointer,
                                                     const AnalyticSignalClass& signal, std::int32_t selectionStart,
                                                     std::int32_t selectionEnd, const HarmonicFitSettings& settings) {
  if (line.Empty()) return std::nullopt;
  const RidgeLine edited = WithPointer(line, pointer);
  // The inclusive count is taken in 64 bits so that the subtraction cannot overflow, and an end
  // before the start gives 0. For example, a selection of 100 .. 149 gives 50.
  const std::int64_t selected = std::max<std::int64_t>(std::int64_t{selectionEnd} - selectionStart + 1, 0);
  // For example, a track of 80 columns over that 50-sample selection fits only 50 samples.
  const auto length = static_cast<std::size_t>(std::min<std::int64_t>(TrackLength(edited), selected));

  const std::span<std::complex<double>> samples = Prefix(samples_, length);
  for (std::size_t n = 0; n < length; ++n) {
    const auto k = static_cast<std::int32_t>(selectionStart + static_cast<std::int64_t>(n));
    // Channel1 gives the real part and Channel2 the imaginary part.
    samples[n] = {signal.Channel1[k], signal.Channel2[k]};
  }
  const std::span<double> frequency = Prefix(frequency_, length);
  const std::span<double> phase = Prefix(phase_, length);
  FrequencyTrack(edited, frequency);
  PhaseTrack(frequency, phase);
  modelLength_ = 0;  // until the fit has filled it
  const HarmonicFitResult result = FitHarmonics(samples, phase, settings, Prefix(model_, length));
  // This is set only after FitHarmonics returns, so a fit that throws leaves Model() empty.
  modelStart_ = selectionStart;
  modelLength_ = length;
  return result;
}

std::optional<HarmonicFitResult> PhaseMeter::Measure(const RidgeLine& line,
                                                     const std::optional<ProspectiveNode>& pointer,
                                                     const HarmonicFitSettings& settings) {
  return Measure(line, pointer, SignalStore, SelectionStart, SelectionEnd, settings);
}

}  // namespace vorenta
