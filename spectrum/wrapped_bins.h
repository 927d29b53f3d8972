#pragma once
// The DFT of any number of samples at the L frequencies k/L. Since
// exp(-2*pi*i*k*n/L) repeats with period L in n, summing the samples into L
// bins (sample n into bin n mod L) leaves X(k/L) unchanged; one L-point
// transform of the bins then gives the exact spectrum on that grid, in
// O(N + L log L) time and O(L) memory.

#include <algorithm>
#include <cstdint>

#include "core/signal_store.h"

namespace vorenta {

// re[b], im[b] := the sum of sampleAt(n) over n = 0 .. count-1 with
// n mod bins = b, for b = 0 .. bins-1 (0 where no sample falls). The first
// min(count, bins) samples are copied, not added, so samples that fit are
// their zero-padded sequence bit for bit. sampleAt(std::int64_t n) returns
// the ComplexSample n.
template <typename SampleAt>
void WrapIntoBins(std::int64_t count, int bins, double* re, double* im, SampleAt&& sampleAt) {
  const int direct = static_cast<int>(std::clamp<std::int64_t>(count, 0, bins));
  for (int n = 0; n < direct; ++n) {
    const ComplexSample sample = sampleAt(n);
    re[n] = sample.re;
    im[n] = sample.im;
  }
  std::fill(re + direct, re + bins, 0.0);
  std::fill(im + direct, im + bins, 0.0);
  int bin = 0;
  for (std::int64_t n = bins; n < count; ++n) {
    const ComplexSample sample = sampleAt(n);
    re[bin] += sample.re;
    im[bin] += sample.im;
    if (++bin == bins) bin = 0;
  }
}

}  // namespace vorenta
