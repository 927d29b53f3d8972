// One spectrum estimate of a signal, with everything the spectrum tab shows.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/stl.h>

#include "core/error.h"
#include "core/random.h"
#include "core/signal_store.h"
#include "python/bindings.h"
#include "python/engine_access.h"
#include "python/interrupt_callback.h"
#include "python/signal_arrays.h"
#include "spectrum/fit_table.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_objective.h"
#include "spectrum/spectrum_methods.h"
#include "spectrum/spectrum_result.h"

namespace py = pybind11;

namespace vorenta::python {

namespace {

// The columns the module returns, from a run's results.
struct ResultArrays {
  std::vector<double> levelDb;                     // ascending frequency
  std::vector<double> lineFrequency, lineLevelDb;  // merged lines, ascending
  std::vector<double> amplitude, frequency, phase, damping;
  std::vector<double> modelRe, modelIm;
};

ResultArrays ArraysOf(const SpectrumResult& result) {
  ResultArrays out;
  out.levelDb = LevelsByFrequency(result);
  for (const SinModel& line : LinesByFrequency(result)) {
    out.lineFrequency.push_back(line.Frequency);
    out.lineLevelDb.push_back(line.Amplitude);  // the presentation left decibels here
  }
  for (const ComponentRecord& row : ComponentRows(result)) {
    out.amplitude.push_back(row.Amplitude);
    out.frequency.push_back(row.Frequency);
    out.phase.push_back(row.Phase);
    out.damping.push_back(row.Damping);
  }
  if (LeavesModel(result.Kind)) {
    for (const ComplexSample& sample : result.Model) {
      out.modelRe.push_back(sample.re);
      out.modelIm.push_back(sample.im);
    }
  }
  return out;
}

// Makes `samples` the store's signal, wholly cropped, with start .. end selected.
bool MakeStoreSignal(const SampleView& samples, std::int32_t start, std::int32_t end) {
  if (!LoadSamples(samples, SignalStore)) return false;
  SignalLength = static_cast<std::uint32_t>(samples.count);
  CropStart = 0;
  CropEnd = static_cast<std::int32_t>(samples.count) - 1;
  Channel1Present = true;
  Channel2Present = samples.complex;
  Select(start, end);
  return true;
}

// True when samples start .. end are all zero.
bool SamplesAllZero(const SampleView& samples, int start, int end) {
  const int stride = samples.complex ? 2 : 1;
  const double* first = samples.values + static_cast<std::int64_t>(start) * stride;
  const double* last = samples.values + (static_cast<std::int64_t>(end) + 1) * stride;
  return std::all_of(first, last, [](double v) { return v == 0.0; });
}

py::dict Spectrum(const py::array& x, int method, int order, int subspace, int start, int end, int passes,
                  std::optional<std::uint32_t> seed, bool warmStart) {
  const SampleView samples = ViewSamples(x);
  // The window shows an empty line spectrum for a fit of zeros; as a result
  // it would only fail in the caller's code (the peak of no line), so the
  // module refuses it with the fit's message, as the other methods refuse zeros.
  const bool fit = method == method_item::kSimplex || method == method_item::kQuasiNewton;
  if (fit && SamplesAllZero(samples, start, end)) throw VorentaError(kSinusoidFitFailureMessage);
  SpectrumRunReport report;
  {
    EngineAccess access;
    // A call does not depend on the calls before it: the fits start from the
    // start frequencies of a fresh program, unless asked to go on from the
    // previous fit's.
    if (seed) {
      SetRandomSeed(*seed);
    } else if (!warmStart) {
      SeedRandomFromClock();
    }
    if (!warmStart) FillFitTable();
    if (MakeStoreSignal(samples, start, end)) {
      SpectrumRunRequest request;
      request.MainParameter = order;
      request.SubspaceParameter = subspace;
      request.SelectionStart = SelectionStart;
      request.SelectionEnd = SelectionEnd;
      InterruptCallback interrupt(access, passes);
      request.Callback = &interrupt;
      report = RunSpectrumMethod(method, request);
    }
    access.Finish();
  }
  ResultArrays arrays = report.Computed ? ArraysOf(report.Result) : ResultArrays{};
  py::dict result;
  result["computed"] = report.Computed;
  result["lines"] = report.Result.Kind == result_kind::kSinusoidFit;
  result["level_db"] = OwningArray(std::move(arrays.levelDb));
  result["line_frequency"] = OwningArray(std::move(arrays.lineFrequency));
  result["line_level_db"] = OwningArray(std::move(arrays.lineLevelDb));
  result["amplitude"] = OwningArray(std::move(arrays.amplitude));
  result["frequency"] = OwningArray(std::move(arrays.frequency));
  result["phase"] = OwningArray(std::move(arrays.phase));
  result["damping"] = OwningArray(std::move(arrays.damping));
  result["model"] = ComplexArray(arrays.modelRe.data(), arrays.modelIm.data(),
                                 static_cast<std::int64_t>(arrays.modelRe.size()));
  result["relative_error"] = report.RelativeError ? py::cast(*report.RelativeError) : py::none();
  result["order"] = report.MainParameterUsed;
  result["subspace"] = report.SubspaceParameterUsed;
  result["passes"] = report.PassCount;
  result["db_range"] = py::make_tuple(report.DbMin, report.DbMax);
  return result;
}

}  // namespace

void RegisterSpectrumFunctions(py::module_& module) {
  module.def("spectrum", &Spectrum);
  module.def("find_spectrum_method", [](std::string_view name) { return FindMethodListItem(name); });
  module.def("spectrum_methods", [] { return std::vector<std::string>(kMethodListItems.begin(), kMethodListItems.end()); });
}

}  // namespace vorenta::python
