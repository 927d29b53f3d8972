/*
 * Holds the process-wide samples a sinusoid fit reads. SizeFitBuffers is the one place that
 * resizes them, and both loaders call it before filling entries 0 .. count-1. FitSampleCount gives
 * readers a count that cannot pass the buffers' size.
 */
#include "spectrum/fit_buffers.h"

#include <algorithm>
#include <limits>
#include <new>

#include "core/signal_store.h"
#include "spectrum/selection_staging.h"

namespace vorenta {

std::vector<double> FitBufferRe;
std::vector<double> FitBufferIm;
int FitLength = 0;

int FitSampleCount() {
  // SizeFitBuffers gives both buffers one size, within int.
  return std::clamp(FitLength, 0, static_cast<int>(std::min(FitBufferRe.size(), FitBufferIm.size())));
}

void SizeFitBuffers(int count) {
  const auto size = static_cast<std::size_t>(std::max(count, 0));
  // FitLength is zeroed before the resizes, so if one throws it stays 0 and never names entries
  // the buffers lack.
  FitLength = 0;
  FitBufferRe.resize(size);
  FitBufferIm.resize(size);
  FitLength = static_cast<int>(size);
}

int LoadFitBuffersFromSelection(std::int32_t start, std::int32_t end, const PowerOfTwoScaling& scaling) {
  const std::int64_t length = SelectionLength(start, end);
  // A selection past the int range is reported as exhausted memory, the same as a failed resize.
  if (length > std::numeric_limits<int>::max()) throw std::bad_alloc();
  const auto count = static_cast<int>(length);
  SizeFitBuffers(count);
  for (int n = 0; n < count; ++n) {
    // n counts from the selection's start, so entry n is sample start + n after scaling.
    const ComplexSample sample = scaling.Apply(SelectionSample(start, n));
    FitBufferRe[n] = sample.re;
    FitBufferIm[n] = sample.im;
  }
  return count;
}

int LoadFitBuffers(const double* re, const double* im, int count) {
  SizeFitBuffers(count);
  std::copy(re, re + FitLength, FitBufferRe.begin());
  std::copy(im, im + FitLength, FitBufferIm.begin());
  return FitLength;
}

}  // namespace vorenta
