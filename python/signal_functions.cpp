// Import, synthesis, analytic transform and FFT of single signals.

#include <complex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <pybind11/stl.h>

#include "core/analytic_transform.h"
#include "core/error.h"
#include "core/import_pipeline.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/signal_store.h"
#include "core/signal_synthesis.h"
#include "numeric/fft.h"
#include "python/bindings.h"
#include "python/engine_access.h"
#include "python/signal_arrays.h"

namespace py = pybind11;

namespace vorenta::python {

namespace {

// Values are read while the engine lock is held and copied out, because the store is process-wide
// state that a later call may replace.
std::vector<double> CopyValues(std::span<const double> values) { return {values.begin(), values.end()}; }

// Samples (float64 for one real channel, complex128 otherwise) and stamps of the store.
py::tuple ReadSignal(const std::string& path, const std::vector<int>& columns, int decimation, bool removeDc,
                     bool analytic, int separatorIndex) {
  std::vector<double> re, im, stamps;
  bool complex = false;
  const auto separator = static_cast<FieldSeparator>(separatorIndex);
  {
    EngineAccess access;
    // The lambda answers the import's settings request. Listed columns override the proposed ones;
    // for example, columns {3} gives column1 3 and column2 0, while an empty list keeps both
    // proposed columns. All other fields come straight from the arguments.
    const ImportResult imported = ImportDataFile(path, [&](const ImportSettingsRequest& request) {
      // The check runs inside the callback because only the request knows the file's column count.
      if (!columns.empty()) CheckRequestedColumns(columns, request.columnCount);
      ImportSettingsAnswer answer;
      answer.accepted = true;
      answer.separator = separator;
      answer.column1 = columns.empty() ? request.proposedColumn1 : static_cast<std::int16_t>(columns[0]);
      answer.column2 = columns.size() > 1 ? static_cast<std::int16_t>(columns[1]) : request.proposedColumn2;
      if (columns.size() == 1) answer.column2 = 0;
      answer.decimation = static_cast<std::uint16_t>(decimation);
      answer.removeDcOffset = removeDc;
      answer.analyticTransform = analytic;
      return answer;
    }, separator);
    // When nothing loaded, the vectors stay empty, and Finish raises any message the engine
    // showed.
    if (imported.loaded) {
      re = CopyValues(Channel1.Values());
      complex = Channel2Present;
      if (complex) im = CopyValues(Channel2.Values());
      stamps = CopyValues(TimeBase.Values());
    }
    access.Finish();
  }
  // Complex data is copied into a new complex128 array because the store keeps its parts apart.
  // Real data is handed over without a copy.
  py::array samples = complex ? py::array(ComplexArray(re.data(), im.data(), static_cast<std::int64_t>(re.size())))
                              : py::array(OwningArray(std::move(re)));
  return py::make_tuple(samples, OwningArray(std::move(stamps)));
}

// components: (amplitude, frequency, frequency2, phase, damping) each.
using ComponentRow = std::tuple<double, double, double, double, double>;

py::array Generate(int samples, const std::vector<ComponentRow>& components, double noise, bool chirp, bool real,
                   std::optional<std::uint32_t> seed) {
  GeneratorSettings settings;
  settings.Mode = chirp ? GeneratorMode::kLineFrequencyModulation : GeneratorMode::kSumOfExponentials;
  settings.ComplexSignal = !real;
  settings.Noise = noise;
  settings.Samples = samples;
  for (const auto& [amplitude, frequency, frequency2, phase, damping] : components) {
    settings.Components.push_back({amplitude, frequency, frequency2, phase, damping});
  }
  SynthesisedSamples synthesised;
  {
    EngineAccess access;
    // Seeding happens under the engine lock; without a seed, the generator goes on from its
    // current state.
    if (seed) SetRandomSeed(*seed);
    synthesised = SynthesiseSamples(settings);
    access.Finish();
  }
  if (real) return OwningArray(std::move(synthesised.Real));
  return ComplexArray(synthesised.Real.data(), synthesised.Imaginary.data(),
                      static_cast<std::int64_t>(synthesised.Real.size()));
}

py::array Analytic(const py::array& x) {
  const SampleView samples = ViewSamples(x);
  AnalyticSignalClass signal;
  {
    EngineAccess access;
    ReaderDatas columns;
    columns.SetColumn1(1);
    // If loading runs out of memory the transform is skipped, and Finish raises the out-of-memory
    // message the engine has shown.
    if (LoadSamples(samples, signal)) ApplyAnalyticTransform(signal, columns);
    access.Finish();
  }
  // After the transform, Channel1 and Channel2 hold the real and imaginary parts of the analytic
  // signal.
  return ComplexArray(signal.Channel1.Values().data(), signal.Channel2.Values().data(), samples.count);
}

py::array Fft(const py::array& x) {
  const SampleView samples = ViewSamples(x);
  const auto n = static_cast<int>(samples.count);
  // Splits the samples into separate buffers. For example, complex values [1, 2, 3, 4] give re [1,
  // 3] and im [2, 4]; a real array gets im all zero.
  std::vector<double> re(samples.count), im(samples.count);
  const int stride = samples.complex ? 2 : 1;
  for (int k = 0; k < n; ++k) {
    re[k] = samples.values[static_cast<std::int64_t>(k) * stride];
    im[k] = samples.complex ? samples.values[2 * static_cast<std::int64_t>(k) + 1] : 0.0;
  }
  int failure = 0;
  {
    // No EngineAccess is taken here, so this runs without the engine lock, alongside other engine
    // calls.
    py::gil_scoped_release released;  // the transform touches no shared state
    ComplexFft(re.data(), im.data(), n, failure);
  }
  // Any nonzero failure code means the length was refused, and it is reported as a ValueError
  // naming the next accepted length.
  if (failure != 0) {
    throw py::value_error("x: the transform takes lengths >= 2 whose prime factors are at most 19 and number at most "
                          "20; the next such length is " + std::to_string(NextFftLength(n)));
  }
  // The input was checked finite, so a non-finite output means the transform overflowed, which is
  // reported with the engine's overflow message.
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(re[k]) || !std::isfinite(im[k])) throw VorentaError(kOverflowMessage);
  }
  return ComplexArray(re.data(), im.data(), n);
}

}  // namespace

void RegisterSignalFunctions(py::module_& module) {
  module.def("read_signal", &ReadSignal);
  module.def("generate", &Generate);
  module.def("analytic", &Analytic);
  module.def("fft", &Fft);
  // Lets Python pick a length that fft accepts before calling it.
  module.def("next_fft_length", &NextFftLength);
}

}  // namespace vorenta::python
