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
#include "spectrum/sinusoid_fit.h"
#include "spectrum/sinusoid_objective.h"
#include "spectrum/spectrum_methods.h"

namespace py = pybind11;

namespace vorenta::python {

namespace {


// Everything of one run, copied out of the process-wide result model under the lock.
struct SpectrumOutcome {
  SpectrumRunReport report;
  std::int32_t kind = result_kind::kNone;
  std::vector<double> levelDb;  // ascending frequency
  std::vector<double> lineFrequency, lineLevelDb;  // merged lines, ascending
  std::vector<double> amplitude, frequency, phase, damping;
  std::vector<double> modelRe, modelIm;
};

void CopyComponents(SpectrumOutcome& out) {
  if (out.kind == result_kind::kSinusoidFit) {
    for (const SinusoidTableRow& row : SinusoidTableRows()) {
      out.amplitude.push_back(row.Amplitude);
      out.frequency.push_back(row.Frequency);
      out.phase.push_back(row.Phase);
      out.damping.push_back(0.0);
    }
    return;
  }
  if (out.kind != result_kind::kProny && out.kind != result_kind::kPronyModified) return;
  const int count = std::clamp<int>(ComponentCount, 0, kLargestComponentCount);
  out.amplitude.assign(ComponentTable.Amplitude.begin(), ComponentTable.Amplitude.begin() + count);
  out.frequency.assign(ComponentTable.Frequency.begin(), ComponentTable.Frequency.begin() + count);
  out.phase.assign(ComponentTable.Phase.begin(), ComponentTable.Phase.begin() + count);
  out.damping.assign(ComponentTable.Damping.begin(), ComponentTable.Damping.begin() + count);
}

// The SampleBuffer entries the run wrote as model (fits, Prony) or as the
// staged selection with the forecast after it (AR).
void CopyModel(SpectrumOutcome& out) {
  const bool model = out.kind == result_kind::kSinusoidFit || out.kind == result_kind::kProny ||
                     out.kind == result_kind::kPronyModified || out.kind == result_kind::kArBurg ||
                     out.kind == result_kind::kArCovariance;
  if (!model) return;
  const int entries = out.report.ModelLength + out.report.ForecastLength;
  for (int n = 0; n < entries; ++n) {
    out.modelRe.push_back(SampleBuffer[n].re);
    out.modelIm.push_back(SampleBuffer[n].im);
  }
}

void CopySpectrum(SpectrumOutcome& out) {
  if (out.kind == result_kind::kSinusoidFit) {
    std::vector<SinModel> lines = SpectrumLines.Merged;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const SinModel& a, const SinModel& b) { return a.Frequency < b.Frequency; });
    for (const SinModel& line : lines) {
      out.lineFrequency.push_back(line.Frequency);
      out.lineLevelDb.push_back(line.Amplitude);  // the presentation left decibels here
    }
    return;
  }
  out.levelDb.resize(kSpectrumBins);
  for (int i = 0; i < kSpectrumBins; ++i) out.levelDb[i] = SpectrumDb[(i + kSpectrumBins / 2) % kSpectrumBins];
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
  SpectrumOutcome out;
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
      out.report = SpectrumMethodRun(method)(request);
      out.kind = ResultKind;
      if (out.report.Computed) {
        CopySpectrum(out);
        CopyComponents(out);
        CopyModel(out);
      }
    }
    access.Finish();
  }
  py::dict result;
  result["computed"] = out.report.Computed;
  result["lines"] = out.kind == result_kind::kSinusoidFit;
  result["level_db"] = OwningArray(std::move(out.levelDb));
  result["line_frequency"] = OwningArray(std::move(out.lineFrequency));
  result["line_level_db"] = OwningArray(std::move(out.lineLevelDb));
  result["amplitude"] = OwningArray(std::move(out.amplitude));
  result["frequency"] = OwningArray(std::move(out.frequency));
  result["phase"] = OwningArray(std::move(out.phase));
  result["damping"] = OwningArray(std::move(out.damping));
  result["model"] = ComplexArray(out.modelRe.data(), out.modelIm.data(), static_cast<std::int64_t>(out.modelRe.size()));
  result["relative_error"] = out.report.RelativeError ? py::cast(*out.report.RelativeError) : py::none();
  result["order"] = out.report.MainParameterUsed;
  result["subspace"] = out.report.SubspaceParameterUsed;
  result["passes"] = out.report.PassCount;
  result["db_range"] = py::make_tuple(out.report.DbMin, out.report.DbMax);
  return result;
}

}  // namespace

void RegisterSpectrumFunctions(py::module_& module) {
  module.def("spectrum", &Spectrum);
  module.def("find_spectrum_method", [](std::string_view name) { return FindMethodListItem(name); });
  module.def("spectrum_methods", [] { return std::vector<std::string>(kMethodListItems.begin(), kMethodListItems.end()); });
}

}  // namespace vorenta::python
