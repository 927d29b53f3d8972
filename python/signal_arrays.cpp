/*
 * Moves samples between NumPy arrays and the engine's types. ViewSamples checks the dtype, shape
 * and finiteness and returns pointers into the caller's own array, so that array must outlive the
 * view. LoadSamples then splits interleaved complex pairs into the signal's two channels. Results
 * leave through ComplexArray, which fills a fresh complex128 array, or OwningArray, which hands
 * its vector to a capsule through SharedView.
 */
#include "python/signal_arrays.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace py = pybind11;

namespace vorenta::python {

namespace {
constexpr double kLargestDouble = std::numeric_limits<double>::max();
}  // namespace

SampleView ViewSamples(const py::array& array) {
  SampleView view;
  // With no flags the isinstance test checks the dtype alone; the layout is checked separately
  // below.
  if (py::isinstance<py::array_t<std::complex<double>, 0>>(array)) {
    view.complex = true;
  } else if (!py::isinstance<py::array_t<double, 0>>(array)) {
    throw py::type_error("x must be a float64 or complex128 array");
  }
  if (array.ndim() != 1 || !(array.flags() & py::array::c_style)) {
    throw py::value_error("x must be a one-dimensional contiguous array");
  }
  view.values = static_cast<const double*>(array.data());
  view.count = array.shape(0);
  // One branch-free pass (the compiler vectorises it), before any work.
  const std::int64_t doubles = view.count * (view.complex ? 2 : 1);
  bool finite = true;
  // The comparison is false for NaN as well as for infinity, so one &= catches both without a
  // branch. doubles counts each complex element twice, so both of its parts are checked.
  for (std::int64_t k = 0; k < doubles; ++k) finite &= std::fabs(view.values[k]) <= kLargestDouble;
  if (!finite) throw py::value_error("x contains NaN or infinity");
  return view;
}

bool LoadSamples(const SampleView& samples, AnalyticSignalClass& signal) {
  const auto n = static_cast<std::int32_t>(samples.count);
  if (!signal.Channel1.Resize(n) || !signal.Channel2.Resize(n) || !signal.TimeBase.Resize(n)) return false;
  double* re = signal.Channel1.MutableValues().data();
  double* im = signal.Channel2.MutableValues().data();
  double* stamps = signal.TimeBase.MutableValues().data();
  if (samples.complex) {
    for (std::int32_t k = 0; k < n; ++k) {
      re[k] = samples.values[2 * static_cast<std::int64_t>(k)];
      im[k] = samples.values[2 * static_cast<std::int64_t>(k) + 1];
    }
  } else {
    std::copy(samples.values, samples.values + n, re);
    std::fill(im, im + n, 0.0);
  }
  // The stamps are the sample indices 0, 1, 2, ..., and UpdateStep runs only after all of them are
  // written.
  for (std::int32_t k = 0; k < n; ++k) stamps[k] = k;
  signal.TimeBase.UpdateStep();
  return true;
}

py::array_t<std::complex<double>> ComplexArray(const double* re, const double* im, std::int64_t count) {
  py::array_t<std::complex<double>> array(count);
  auto* out = array.mutable_data();
  // A null im gives zero imaginary parts.
  for (std::int64_t k = 0; k < count; ++k) out[k] = {re[k], im ? im[k] : 0.0};
  return array;
}

py::array_t<double> OwningArray(std::vector<double>&& values) {
  // The shared_ptr owns the moved vector, so cells stays valid until NumPy drops the capsule and
  // deletes the shared_ptr.
  auto owner = std::make_shared<std::vector<double>>(std::move(values));
  const double* cells = owner->data();
  const auto count = static_cast<py::ssize_t>(owner->size());
  return SharedView(std::move(owner), cells, {count}, {static_cast<py::ssize_t>(sizeof(double))});
}

}  // namespace vorenta::python
