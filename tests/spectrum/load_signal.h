#pragma once
// Fills the signal store with given complex samples, for the spectrum and
// user-interface tests alike (no test framework needed).

#include <complex>
#include <cstdint>
#include <vector>

#include "core/signal_store.h"

namespace vorenta::test {

// Replaces the store's content by `x` and selects all of it.
inline void LoadSignal(const std::vector<std::complex<double>>& x) {
  ResetSignalStore();
  const auto n = static_cast<std::int32_t>(x.size());
  Channel1.Resize(n);
  Channel2.Resize(n);
  TimeBase.Resize(n);
  for (std::int32_t i = 0; i < n; ++i) {
    Channel1.Set(i, x[i].real());
    Channel2.Set(i, x[i].imag());
    TimeBase.Set(i, i);
  }
  TimeBase.UpdateStep();
  SignalLength = static_cast<std::uint32_t>(n);
  CropStart = 0;
  CropEnd = n - 1;
  SelectionStart = 0;
  SelectionEnd = n - 1;
}

}  // namespace vorenta::test
