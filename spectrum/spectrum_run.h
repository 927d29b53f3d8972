#pragma once
// The uniform shape of one spectrum method's engine call. A run does the
// computing steps of its method: record ResultKind, clamp the parameters,
// stage the selection in SampleBuffer, compute over the whole selection, fill
// the result model (spectrum/result_model.h) and, for a spectrum curve,
// FinishSpectrum. It reports what the view needs; RunSpectrumMethod adds a
// copy of the results. Presentation (table fill,
// repaint, buttons) stays with the caller.

#include <cstdint>
#include <optional>

#include "core/run_callback.h"
#include "spectrum/spectrum_result.h"

namespace vorenta {

struct SpectrumRunRequest {
  // The main parameter field as read (number of components, AR order,
  // eigenvector dimension); any int, the method clamps it. Unused by the
  // periodogram.
  int MainParameter = 2;
  // The signal-subspace dimension field ("Music", "EV" only); any int.
  int SubspaceParameter = 1;
  // The selection, inclusive sample indices into the signal store's
  // channels. End < Start is an empty selection. Reads outside the channels
  // yield 0.
  int SelectionStart = 0;
  int SelectionEnd = -1;
  // Where iterative fits report their progress (core/run_callback.h): on
  // every objective evaluation (a callback that shows it should throttle
  // itself by time) and after every pass. Not owned; null: the fit makes
  // one pass. The other methods do not report.
  RunCallback* Callback = nullptr;
};

struct SpectrumRunReport {
  // False when the run ended before computing (empty selection, or a main
  // parameter that clamps to 0); the result model is then unchanged except
  // ResultKind.
  bool Computed = false;
  // The clamped values the method used, to be written back into the fields.
  int MainParameterUsed = 0;
  int SubspaceParameterUsed = 0;
  // Smallest and largest decibel values of SpectrumDb after FinishSpectrum
  // (methods whose result is a spectrum curve); both 0 otherwise.
  double DbMin = 0;
  double DbMax = 0;
  // Relative error of a fitted model (sinusoid fits, Prony); empty otherwise.
  std::optional<double> RelativeError;
  // Passes of an iterative fit; 0 for the others.
  int PassCount = 0;
  // Samples analysed: the whole selection, N.
  std::int64_t AnalysedLength = 0;
  // What SampleBuffer (10000 entries) holds for the upper charts: its entries
  // 0 .. ModelLength-1 are selection samples 0 .. ModelLength-1 (staged, or
  // their model), min(N, 10000); the next ForecastLength entries are the
  // model's forecast past the selection (0 for the methods without one, and
  // cut short or 0 where the buffer ends). ModelLength < AnalysedLength means
  // the drawn model stops before the selection's end.
  int ModelLength = 0;
  int ForecastLength = 0;
  // The results as values (spectrum/spectrum_result.h), filled by
  // RunSpectrumMethod (spectrum/spectrum_methods.h) when the run computed;
  // otherwise only its Kind.
  SpectrumResult Result;
};

// One method's engine call. Throws VorentaError (core/error.h) carrying the
// method's message when its computation fails; what was already written into
// the result model stays.
using SpectrumRunFunction = SpectrumRunReport (*)(const SpectrumRunRequest& request);

}  // namespace vorenta
