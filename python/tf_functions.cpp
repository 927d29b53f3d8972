// One moving-window (time-frequency) run over a signal.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pybind11/stl.h>

#include "core/random.h"
#include "python/bindings.h"
#include "python/engine_access.h"
#include "python/interrupt_callback.h"
#include "python/signal_arrays.h"
#include "timefreq/all_zero_input.h"
#include "timefreq/analysis_factory.h"
#include "timefreq/matrix_csv.h"
#include "timefreq/tf_method_name.h"

namespace py = pybind11;

namespace vorenta::python {

namespace {

// A method is a point estimator when its result layout is kComponents. Its frequency matrix is
// returned whole and it has no FFT size. The other (grid) methods give one row-frequency vector
// and report their row count as "fft".
bool PointEstimator(TfMethod method) { return LayoutOfMethod(method) == ResultLayout::kComponents; }

// The main parameter the estimator used: exponents, AR order or eigenvector
// dimension; None for "Fourier" and "Wigner-Ville", which have none.
py::object UsedOrder(const AnalysisParameters& parameters) {
  // Each case returns the parameter the method uses; any value not listed falls out of the switch
  // to None.
  switch (parameters.method) {
    case TfMethod::kSymplex:
    case TfMethod::kWvs:
    case TfMethod::kPronyModified: return py::cast(parameters.exponents);
    case TfMethod::kArBurg:
    case TfMethod::kArCovar: return py::cast(parameters.order);
    case TfMethod::kMusic:
    case TfMethod::kWvMusic: return py::cast(parameters.eigenDimension);
    case TfMethod::kFourier:
    case TfMethod::kWignerVille: break;
  }
  return py::none();
}

// A (rows x columns) view of `matrix`, whose columns are contiguous.
py::array MatrixView(const std::shared_ptr<FTA>& analysis, const TfMatrix& matrix) {
  // The strides step one double down a column and `rows` doubles across it. So cell (r, c) is
  // Column(0)[r + c*rows]; with 4 rows, cell (1, 2) is element 9.
  const py::ssize_t rows = analysis->Rows;
  const py::ssize_t columns = analysis->Columns;
  // A matrix with no cells gets a fresh array of that shape, so Column(0) is never asked of it.
  if (rows == 0 || columns == 0) return py::array_t<double>({rows, columns});
  constexpr auto cell = static_cast<py::ssize_t>(sizeof(double));
  return SharedView(analysis, matrix.Column(0), {rows, columns}, {cell, cell * rows});
}

py::dict RunTf(const py::array& x, int methodIndex, int window, int fft, int order, int subspace, int iterations,
               int start, int end, int threads, int step, const py::object& progress,
               std::optional<std::uint32_t> seed) {
  const TfMethod method = TfMethodAt(methodIndex);
  const SampleView samples = ViewSamples(x);
  std::shared_ptr<FTA> analysis;
  AnalysisParameters parameters;
  std::vector<double> rowFrequencies;
  {
    // All engine work, the seed included, happens inside this block while `access` is held. Finish
    // is called before the block ends.
    EngineAccess access;
    if (seed) SetRandomSeed(*seed);
    AnalyticSignalClass signal;
    AnalysisFields fields;
    fields.windowSize = window;
    fields.fftSize = fft;
    fields.exponents = order;
    fields.signalSpace = subspace;
    fields.iterations = iterations;
    // Only parameters.windowSize, as read for this method, drives the run and the result; the raw
    // `window` is not used again.
    parameters = ReadAnalysisParameters(method, fields);
    if (LoadSamples(samples, signal)) {
      signal.RangeStart = start;
      signal.RangeEnd = end;
      RefuseAllZeroInput(signal, method, parameters.windowSize);
      analysis = CreateAnalysis(parameters);
      // Callback points at this block-local object only during RunWindows and is cleared right
      // after, so it never outlives `interrupt`.
      InterruptCallback interrupt(access, 1, progress);
      analysis->Callback = &interrupt;
      analysis->Threads = threads;
      analysis->RunWindows(signal, parameters.windowSize, step);
      analysis->Callback = nullptr;
      if (!PointEstimator(method)) {
        // A grid estimator holds its row frequencies once, as every column.
        const double* rows = analysis->FrequencyMatrix.Column(0);
        rowFrequencies.assign(rows, rows + analysis->Rows);
      }
    }
    access.Finish();
  }
  // Runs after the engine block, so a progress callable sees completion 1.0 only once the run is
  // over.
  if (!progress.is_none()) progress(1.0);
  py::dict result;
  // The power matrix, and a point estimator's frequency matrix, are views of the analysis's own
  // storage rather than copies.
  result["power"] = MatrixView(analysis, analysis->PowerMatrix);
  result["frequency"] = PointEstimator(method) ? MatrixView(analysis, analysis->FrequencyMatrix)
                                               : py::array(OwningArray(std::move(rowFrequencies)));
  // "columns" is the number of windows the run produced, one per column of the matrices.
  result["columns"] = analysis->Columns;
  result["window"] = parameters.windowSize;
  // The values the estimator used; None for those it has no use for.
  const bool music = method == TfMethod::kMusic || method == TfMethod::kWvMusic;
  result["fft"] = PointEstimator(method) ? py::none() : py::cast(analysis->Rows);
  result["order"] = UsedOrder(parameters);
  result["subspace"] = music ? py::cast(parameters.signalSpace) : py::none();
  result["iterations"] = PointEstimator(method) ? py::cast(parameters.iterations) : py::none();
  // The value range and frequency range are read from the analysis as the run left them.
  result["value_range"] = py::make_tuple(analysis->ValueMin, analysis->ValueMax);
  result["frequency_range"] = py::make_tuple(analysis->FreqMin, analysis->FreqMax);
  return result;
}

}  // namespace

void RegisterTfFunctions(py::module_& module) {
  module.def("tf", &RunTf);
  module.def("find_tf_method", [](std::string_view name) -> std::optional<int> {
    const std::optional<TfMethod> method = FindTfMethod(name);
    return method ? std::optional<int>(static_cast<int>(*method)) : std::nullopt;
  });
  module.def("tf_methods", [] { return std::vector<std::string>(kTfMethodNames.begin(), kTfMethodNames.end()); });
  module.attr("SMALLEST_WINDOW") = kSmallestMovingWindow;
}

}  // namespace vorenta::python
