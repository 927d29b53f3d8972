// The ridge of a time-frequency result, the harmonic fit along it and the
// palettes of the picture.

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "python/bindings.h"
#include "python/engine_access.h"
#include "python/signal_arrays.h"
#include "timefreq/image_fta.h"
#include "timefreq/palettes.h"
#include "timefreq/ridge_tracker.h"
#include "timefreq/track_fit.h"

namespace py = pybind11;

namespace vorenta::python {
namespace {

using ColumnMajor = py::array_t<double, py::array::f_style | py::array::forcecast>;

// `power` rows x windows (column-major); `frequency` the row frequencies
// (grid) or rows x windows like power (components). The Python layer checks
// the shapes and the settings.
py::tuple TrackRidgeOf(const ColumnMajor& power, const ColumnMajor& frequency, bool components, double freqMin,
                       double freqMax, double valueMin, double valueMax, double penalty, double bend, int band,
                       std::optional<double> anchor) {
  RidgeInput input;
  input.rows = static_cast<int>(power.shape(0));
  input.columns = static_cast<int>(power.shape(1));
  input.power = power.data();
  input.powerStride = static_cast<std::size_t>(input.rows);
  input.frequency = frequency.data();
  input.frequencyStride = components ? static_cast<std::size_t>(input.rows) : 0;
  input.layout = components ? ResultLayout::kComponents : ResultLayout::kGrid;
  input.freqMin = freqMin;
  input.freqMax = freqMax;
  input.reference = LargestMagnitude(valueMin, valueMax);
  RidgeTrack track;
  {
    py::gil_scoped_release release;
    track = TrackRidge(input, RidgeTrackSettings{penalty, bend, band}, anchor);
  }
  return py::make_tuple(OwningArray(std::move(track.frequency)), OwningArray(std::move(track.level)));
}

// The fit of `samples` along the track; returns (model, relative error,
// phase, whether the signal is zero).
py::tuple FitAlongRidge(const py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>& samples,
                        const py::array_t<double, py::array::c_style | py::array::forcecast>& frequency, int step,
                        int modes, bool autoPhase, double initialPhase) {
  const auto count = static_cast<std::size_t>(samples.size());
  std::vector<std::complex<double>> model(count);
  HarmonicFitResult fit;
  {
    EngineAccess access;
    HarmonicFitSettings settings;
    settings.modes = modes;
    settings.autoPhase = autoPhase;
    settings.initialPhase = initialPhase;
    fit = FitAlongTrack({samples.data(), count}, {frequency.data(), static_cast<std::size_t>(frequency.size())}, step,
                        settings, model);
    access.Finish();
  }
  py::array_t<std::complex<double>> modelArray(static_cast<py::ssize_t>(count));
  std::copy(model.begin(), model.end(), modelArray.mutable_data());
  return py::make_tuple(modelArray, fit.relativeError, fit.phase, fit.signalIsZero);
}

// The palette's 256 colours from the weak end to the strong end, 256 x 3 bytes.
py::array_t<std::uint8_t> PaletteColours(const std::string& name) {
  const PaletteTable* palette = FindPalette(name);
  if (palette == nullptr) throw py::value_error("palette: unknown name '" + name + "'");
  py::array_t<std::uint8_t> colours({256, 3});
  auto cells = colours.mutable_unchecked<2>();
  for (py::ssize_t i = 0; i < 256; ++i) {
    const Rgb& colour = (*palette)[static_cast<std::size_t>(i)];
    cells(i, 0) = colour.red;
    cells(i, 1) = colour.green;
    cells(i, 2) = colour.blue;
  }
  return colours;
}

}  // namespace

void RegisterRidgeFunctions(py::module_& module) {
  module.def("ridge", &TrackRidgeOf);
  module.def("harmonic_fit", &FitAlongRidge);
  module.def("palette", &PaletteColours);
  module.def("palettes", [] { return std::vector<std::string>(kPaletteNames.begin(), kPaletteNames.end()); });
  module.attr("LARGEST_RIDGE_BAND") = kLargestRidgeBand;
  module.attr("LARGEST_MODE_COUNT") = kLargestModeCount;
}

}  // namespace vorenta::python
