#pragma once
// Work arrays of the spectrum kernels. A caller that takes many spectra (one
// per window of a time-frequency run) keeps one per thread and passes it to
// every call. The arrays then keep their memory between calls; freshly
// allocated, the allocator hands them back to the system after each call and
// every call faults their pages in again, which costs more than the
// transform on several threads.

#include <vector>

namespace vorenta {

struct SpectrumWork {
  std::vector<double> re;
  std::vector<double> im;
  std::vector<double> sum;
};

}  // namespace vorenta
