#pragma once
// NumPy arrays in and out of the engine. Samples come in as a 1-D
// C-contiguous float64 (real) or complex128 array and are read in place; the
// engine's signal keeps real and imaginary parts in two channels, so loading
// is one pass that splits them. Results go out as arrays that own their
// memory (a capsule), so no large result is ever copied.

#include <cstdint>
#include <memory>
#include <vector>

#include <pybind11/numpy.h>

#include "core/signal_store.h"

namespace vorenta::python {

// A read-only view of the caller's samples: re, im pairs for a complex array,
// real parts only for a real one.
struct SampleView {
  const double* values = nullptr;
  std::int64_t count = 0;
  bool complex = false;
};

// The view of `array`, which the Python layer has already made 1-D,
// C-contiguous and float64 or complex128 (anything else: TypeError or
// ValueError). ValueError when a value is NaN or infinite.
SampleView ViewSamples(const pybind11::array& array);

// Replaces the channels and the time base of `signal` by the samples (stamps
// 0 .. n-1). False when memory ran out ("Недостаточно памяти" has been shown).
bool LoadSamples(const SampleView& samples, AnalyticSignalClass& signal);

// A new complex128 array re[k] + i*im[k]; im may be empty (all zero).
pybind11::array_t<std::complex<double>> ComplexArray(const double* re, const double* im, std::int64_t count);

// A float64 array that takes `values` over without copying.
pybind11::array_t<double> OwningArray(std::vector<double>&& values);

// A float64 view of `cells` laid out `shape` with `strides` (in bytes),
// keeping `owner` alive for as long as the view lives.
template <class Owner>
pybind11::array_t<double> SharedView(std::shared_ptr<Owner> owner, const double* cells,
                                     std::vector<pybind11::ssize_t> shape, std::vector<pybind11::ssize_t> strides) {
  auto* keeper = new std::shared_ptr<Owner>(std::move(owner));
  pybind11::capsule capsule(keeper, [](void* p) { delete static_cast<std::shared_ptr<Owner>*>(p); });
  return pybind11::array_t<double>(std::move(shape), std::move(strides), cells, capsule);
}

}  // namespace vorenta::python
