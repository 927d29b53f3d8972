/*
 * Maps each listed method to its estimator and hands it only the parameters that estimator takes,
 * as already clamped by ReadAnalysisParameters.
 */
#include "timefreq/analysis_factory.h"

#include <stdexcept>

#include "timefreq/ar_fta.h"
#include "timefreq/fourier_fta.h"
#include "timefreq/music_fta.h"
#include "timefreq/prony_mod_fta.h"
#include "timefreq/sinusoid_fta.h"
#include "timefreq/wvp_fta.h"

namespace vorenta {

std::unique_ptr<FTA> CreateAnalysis(const AnalysisParameters& p) {
  switch (p.method) {
    case TfMethod::kFourier:
      return std::make_unique<FourierFTA>(p.fftSize);
    case TfMethod::kWignerVille:
      return std::make_unique<WVP_FTA>(p.fftSize);
    case TfMethod::kSymplex:
      return std::make_unique<SimplexFTA>(p.exponents, p.iterations);
    case TfMethod::kPronyModified:
      // storedExponents is the clamped exponent count halved, not the count itself.
      return std::make_unique<PronyModFTA>(p.fftSize, p.storedExponents);
    case TfMethod::kArBurg:
      return std::make_unique<BurgFTA>(p.fftSize, p.order);
    case TfMethod::kArCovar:
      return std::make_unique<CovarModFTA>(p.fftSize, p.order);
    case TfMethod::kMusic:
      // Both MUSIC variants take the eigenvector dimension and signal-space size but no FFT
      // length.
      return std::make_unique<MUSIC_FTA>(p.eigenDimension, p.signalSpace);
    case TfMethod::kWvMusic:
      return std::make_unique<WV_MUSIC_FTA>(p.eigenDimension, p.signalSpace);
    case TfMethod::kWvs:
      return std::make_unique<WVS_FTA>(p.exponents, p.iterations);
    default:
      // Reached only by a value outside the enumerators, such as an int cast to TfMethod.
      throw std::out_of_range("method");
  }
}

}  // namespace vorenta
