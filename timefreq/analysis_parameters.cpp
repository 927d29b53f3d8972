#include "timefreq/analysis_parameters.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/error.h"
#include "numeric/fft.h"
#include "spectrum/sinusoid_objective.h"
#include "timefreq/sinusoid_fta.h"

namespace vorenta {

TfMethod TfMethodAt(int index) {
  if (index < 0 || index >= static_cast<int>(kTfMethodNames.size())) throw std::out_of_range("method");
  return static_cast<TfMethod>(index);
}

std::string_view TfMethodName(TfMethod method) { return kTfMethodNames.at(static_cast<std::size_t>(method)); }

void CheckMovingWindow(int windowSize) {
  if (windowSize < kSmallestMovingWindow) throw VorentaError(kMovingWindowTooSmallMessage);
}

AnalysisParameters ReadAnalysisParameters(TfMethod method, const AnalysisFields& fields) {
  CheckMovingWindow(fields.windowSize);
  AnalysisParameters p;
  p.method = method;
  p.shown = fields;
  const int w = fields.windowSize;
  p.windowSize = w;
  p.shown.fftSize = p.fftSize = NextFftLength(std::max(fields.fftSize, w));
  // Near the int range no length the transform accepts is left to raise to;
  // the estimators would otherwise work on empty buffers.
  if (p.fftSize == 0)
    throw VorentaError("The moving window and the FFT size may not exceed " +
                       std::to_string(kLargestFftLength) + " samples");
  int a = fields.exponents;
  switch (method) {
    case TfMethod::kSymplex:
    case TfMethod::kWvs: {
      // The window (Symplex), or the lag product (WVS) and its conjugate
      // half side by side, must fit into the start spectrum.
      const int largest =
          method == TfMethod::kSymplex ? kSinusoidStartSpectrumLength : kSinusoidStartSpectrumLength + 1;
      if (w > largest)
        throw VorentaError(std::string("The moving window of \"") + std::string(TfMethodName(method)) +
                           "\" may not exceed " + std::to_string(largest) + " samples");
      // Beyond two thirds of the fitted samples the fit has more unknowns
      // than the window determines and only burns time; WVS fits the W/2
      // lag products, not the W samples.
      const int fitted = method == TfMethod::kSymplex ? w : w / 2;
      a = std::max(std::min({a, kLargestObjectiveCount, 2 * fitted / 3}), 0);
      p.exponents = a;
      p.iterations = fields.iterations;
      break;
    }
    case TfMethod::kPronyModified:
      a = std::min(a, 2 * w / 3);
      p.exponents = a;
      p.storedExponents = a / 2;
      break;
    case TfMethod::kArBurg:
      if (a >= w) a = w - 1;
      p.order = a;
      break;
    case TfMethod::kArCovar:
      a = std::min(a, 2 * w / 3);
      p.order = a;
      break;
    case TfMethod::kMusic:
    case TfMethod::kWvMusic:
      a = std::max(std::min(a, w / 2), 2);
      p.eigenDimension = a;
      p.signalSpace = fields.signalSpace;
      break;
    case TfMethod::kFourier:
    case TfMethod::kWignerVille:
      break;
  }
  p.shown.exponents = a;
  return p;
}

}  // namespace vorenta
