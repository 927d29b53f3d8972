/*
 * Turns a per-column frequency track into a per-sample phase and fits harmonics to the samples
 * along it, writing the model into the caller's span.
 */
#include "timefreq/track_fit.h"

#include <algorithm>
#include <vector>

#include "timefreq/phase_track.h"

namespace vorenta {

HarmonicFitResult FitAlongTrack(std::span<const std::complex<double>> samples, std::span<const double> frequency,
                                int step, const HarmonicFitSettings& settings, std::span<std::complex<double>> model) {
  const std::size_t n = samples.size();
  // With no track, the first samples.size() entries of the model are zeroed and the fit runs on
  // empty input.
  if (frequency.empty()) {
    std::fill(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(n), std::complex<double>{});
    return FitHarmonics({}, {}, settings, {});
  }
  step = std::max(step, 1);
  const std::size_t last = frequency.size() - 1;
  std::vector<double> perSample(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t c = k / static_cast<std::size_t>(step);
    if (c >= last) {
      perSample[k] = frequency[last];
      continue;
    }
    // Linear interpolation within a column's step: step 4 with 0.1 then 0.2 gives sample 2 the
    // frequency 0.15. Samples from the last column on hold its frequency.
    const double t = static_cast<double>(k % static_cast<std::size_t>(step)) / step;
    perSample[k] = frequency[c] + (frequency[c + 1] - frequency[c]) * t;
  }
  std::vector<double> phase(n);
  PhaseTrack(perSample, phase);
  return FitHarmonics(samples, phase, settings, model);
}

}  // namespace vorenta
