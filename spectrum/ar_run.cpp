/*
 * Runs an AR method from the request to the finished spectrum through process-wide state. It sets
 * ResultKind and ComponentCount, then stages the selection and reads it scaled with room for the
 * forecast. The method's kernel fills SpectrumDb and extends the segment, and the forecast is
 * copied back unscaled into SampleBuffer. The clamp and kernel passed in are all that differ
 * between methods.
 */
#include "spectrum/ar_run.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "core/error.h"
#include "spectrum/ar_model.h"
#include "spectrum/guarded_run.h"
#include "spectrum/result_model.h"
#include "spectrum/selection_staging.h"

namespace vorenta {

SpectrumRunReport RunArMethod(const SpectrumRunRequest& request, std::int32_t kind, ArOrderClamp clamp,
                              ArKernel kernel, const char* message) {
  // ResultKind and the clamped order are recorded before the early return, so an empty run still
  // reports its kind and an order of 0.
  ResultKind = kind;
  SpectrumRunReport report;
  report.SubspaceParameterUsed = request.SubspaceParameter;
  const std::int64_t length = SelectionLength(request.SelectionStart, request.SelectionEnd);
  const int order = clamp(request.MainParameter, length);
  ComponentCount = order;
  report.MainParameterUsed = order;
  if (order == 0 || length == 0) return report;
  // The kernels count samples in int; a selection beyond that is beyond memory too.
  if (length > std::numeric_limits<int>::max() - kArForecastLength) throw VorentaError(message);

  StageSelection(request.SelectionStart, request.SelectionEnd);
  RunGuardedSpectrumDb(message, report, [&] {
    const PowerOfTwoScaling scaling = SelectionScaling(request.SelectionStart, request.SelectionEnd);
    std::vector<ComplexSample> segment =
        ReadSelection(request.SelectionStart, request.SelectionEnd, kArForecastLength, scaling);
    const auto samples = static_cast<int>(length);
    // An all-zero selection has no model; some kernels would quietly return a
    // flat spectrum for it instead of failing.
    if (AllSamplesZero(std::span(segment).first(static_cast<std::size_t>(samples)))) return false;
    const int capacity = static_cast<int>(segment.size());
    // A nonzero kernel code makes the lambda return false, which RunGuardedSpectrumDb takes as a
    // failure of the run.
    if (kernel(segment.data(), capacity, samples, order, SpectrumDb.data(), kSpectrumBins) != 0) return false;
    // The forecast is copied only as far as SampleBuffer reaches. With 9950 samples, n runs 9950
    // .. 9999, keeping 50 of the 101 values; with 10000 or more, none.
    const int forecastEnd = std::min(capacity, static_cast<int>(kSampleBufferLength));
    // The kernel worked on scaled samples, so each forecast value is scaled back before it joins
    // the staged ones.
    for (int n = samples; n < forecastEnd; ++n) SampleBuffer[n] = scaling.Undo(segment[n]);
    return true;
  });
  RecordSampleBufferUse(report, length, kArForecastLength);
  return report;
}

}  // namespace vorenta
