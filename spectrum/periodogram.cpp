/*
 * Computes the periodogram of the selected samples. RunPeriodogram stages the selection and scales
 * it to order one. PeriodogramMagnitudes fills kPeriodogramLength bins from it, transforms them
 * and writes the magnitudes into SpectrumDb. All of this runs inside RunGuardedSpectrumDb.
 */
#include "spectrum/periodogram.h"

#include <cmath>
#include <vector>

#include "core/signal_store.h"
#include "numeric/fft.h"
#include "spectrum/guarded_run.h"
#include "spectrum/result_model.h"
#include "spectrum/selection_staging.h"
#include "spectrum/spectrum_messages.h"
#include "spectrum/wrapped_bins.h"

namespace vorenta {

int PeriodogramMagnitudes(std::int32_t start, std::int32_t end, double* re, double* im, double* magnitudes,
                          const PowerOfTwoScaling& scaling) {
  // WrapIntoBins takes all N selection samples. Each sample is read through the lambda, which
  // applies the scaling to SelectionSample(start, n).
  WrapIntoBins(SelectionLength(start, end), kPeriodogramLength, re, im,
               [start, &scaling](std::int64_t n) { return scaling.Apply(SelectionSample(start, n)); });
  int failure = 0;
  ComplexFft(re, im, kPeriodogramLength, failure);
  // The magnitudes are written whatever the transform reported. Only the returned code tells the
  // caller whether they are usable.
  for (int k = 0; k < kPeriodogramLength; ++k) {
    // hypot: no overflow of the squares for large samples.
    magnitudes[k] = std::hypot(re[k], im[k]);
  }
  return failure;
}

SpectrumRunReport RunPeriodogram(const SpectrumRunRequest& request) {
  ResultKind = result_kind::kPeriodogram;
  SpectrumRunReport report;
  // The periodogram takes no parameter, so the requested values are echoed back unchanged.
  report.MainParameterUsed = request.MainParameter;
  report.SubspaceParameterUsed = request.SubspaceParameter;
  // Nothing staged, so no spectrum is computed and SpectrumDb is left as it was.
  if (StageSelection(request.SelectionStart, request.SelectionEnd) == 0) return report;

  RunGuardedSpectrumDb(kPeriodogramFailureMessage, report, [&] {
    std::vector<double> re(kPeriodogramLength);
    std::vector<double> im(kPeriodogramLength);
    const PowerOfTwoScaling scaling = SelectionScaling(request.SelectionStart, request.SelectionEnd);
    return PeriodogramMagnitudes(request.SelectionStart, request.SelectionEnd, re.data(), im.data(),
                                 SpectrumDb.data(), scaling) == 0;
  });
  // The last argument 0 records that no forecast samples follow the staged ones.
  RecordSampleBufferUse(report, SelectionLength(request.SelectionStart, request.SelectionEnd), 0);
  return report;
}

}  // namespace vorenta
