/*
 * Computes the Music and EV pseudo-spectra. A run clamps its dimensions, refuses an oversized data
 * matrix before touching memory, stages the selection for the charts, then in a guarded section
 * reads the scaled selection and passes it to SubspaceSpectrum, which writes SpectrumDb. The
 * kernel builds the forward-backward data matrix, takes its right singular vectors by a complex
 * SVD, transforms each noise vector through a zero-padded FFT and inverts the summed power per
 * bin. The kernel reports trouble as a failure code and leaves the choice of message to its
 * caller.
 */
#include "spectrum/subspace.h"

#include <algorithm>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "core/error.h"
#include "numeric/complex_svd.h"
#include "numeric/fft_plan.h"
#include "spectrum/guarded_run.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/selection_staging.h"
#include "spectrum/spectrum_messages.h"

namespace vorenta {

namespace {

using Complex = std::complex<double>;

// Floor for the EV weight, so a zero singular value gives weight 1e16 instead of a division by
// zero.
constexpr double kSingularValueFloor = 1e-16;
// Per-row and per-value sizes matching ComplexMatrix's storage, used to predict the matrix's bytes
// before it is built.
constexpr std::int64_t kMatrixRowBytes = sizeof(std::complex<double>*);
constexpr std::int64_t kMatrixValueBytes = sizeof(std::complex<double>);

// A dense row-major complex matrix with the row pointers the SVD takes.
class ComplexMatrix {
 public:
  // Values are stored contiguously; each row pointer addresses its row's start. A vector move
  // keeps its buffer, so the pointers stay valid when the matrix is returned by value.
  ComplexMatrix(int rows, int columns)
      : values_(static_cast<std::size_t>(rows) * columns), rowPointers_(rows) {
    for (int r = 0; r < rows; ++r) rowPointers_[r] = values_.data() + static_cast<std::size_t>(r) * columns;
  }
  Complex* const* Rows() const { return rowPointers_.data(); }
  Complex* Row(int r) const { return rowPointers_[r]; }

 private:
  std::vector<Complex> values_;
  std::vector<Complex*> rowPointers_;
};

// Example with length 5, dimension 2: k = 3 and 6 rows; forward row 0 is (x1, x0), backward row 0
// is (conj x1, conj x2). The caller ensures length exceeds dimension.
ComplexMatrix ForwardBackwardDataMatrix(const ComplexSample* segment, int length, int dimension) {
  const int k = length - dimension;
  ComplexMatrix matrix(2 * k, dimension);
  for (int r = 0; r < k; ++r) {
    Complex* forward = matrix.Row(r);
    Complex* backward = matrix.Row(k + r);
    for (int c = 0; c < dimension; ++c) {
      const ComplexSample& newest = segment[r + dimension - 1 - c];
      forward[c] = Complex(newest.re, newest.im);
      const ComplexSample& later = segment[r + 1 + c];
      backward[c] = Complex(later.re, -later.im);
    }
  }
  return matrix;
}

SpectrumRunReport RunSubspace(const SpectrumRunRequest& request, SubspaceWeighting weighting) {
  ResultKind = result_kind::kSubspace;
  SpectrumRunReport report;
  const std::int64_t length = SelectionLength(request.SelectionStart, request.SelectionEnd);
  const SubspaceDimensions dimensions =
      ClampSubspaceDimensions(request.MainParameter, request.SubspaceParameter, length);
  const int m = dimensions.VectorDimension;
  report.MainParameterUsed = m;
  report.SubspaceParameterUsed = dimensions.SignalDimension;
  // An empty selection leaves Computed false, with only ResultKind and the used parameters set.
  if (length == 0) return report;
  if (!SubspaceDimensionsUsable(dimensions)) throw VorentaError(kSubspaceFailureMessage);
  // Checked before StageSelection, so a refused selection stages and allocates nothing.
  if (SubspaceMatrixBytes(length, m) > kLargestSubspaceMatrixBytes) {
    throw VorentaError(kSubspaceSelectionTooLongPrefix + std::to_string(m) + kSubspaceSelectionTooLongSeparator +
                       std::to_string(LargestSubspaceSelection(m)));
  }

  StageSelection(request.SelectionStart, request.SelectionEnd);
  RunGuardedSpectrumDb(kSubspaceFailureMessage, report, [&] {
    const std::vector<ComplexSample> segment = ReadSelection(
        request.SelectionStart, request.SelectionEnd, 0, SelectionScaling(request.SelectionStart, request.SelectionEnd));
    // A zero matrix has no noise subspace, only identity vectors and a flat curve.
    if (AllSamplesZero(segment)) return false;
    int failure = 0;
    // The limit above keeps N well within int.
    SubspaceSpectrum(weighting, segment.data(), static_cast<int>(length), m, dimensions.SignalDimension,
                     kSpectrumBins, SpectrumDb.data(), failure);
    return failure == subspace_failure::kNone;
  });
  // SampleBuffer holds the staged samples only; this method has no forecast.
  RecordSampleBufferUse(report, length, 0);
  return report;
}

}  // namespace

void SubspaceSpectrum(SubspaceWeighting weighting, const ComplexSample* segment, int length, int vectorDimension,
                      int signalDimension, int spectrumLength, double* output, int& failure,
                      const FftPlan* plan, SpectrumWork* work) {
  const int m = vectorDimension;
  const int q = signalDimension;
  // q = M would leave no noise vector and the summing loop would not run.
  if (q >= m || q < 0) {
    failure = subspace_failure::kSignalDimension;
    return;
  }
  // The long long product cannot overflow. The SVD needs at least as many rows as columns, and
  // each length-M vector must fit the length-L transform; length 10 with M = 7 gives 6 rows and is
  // refused.
  if (m < 1 || 2 * (static_cast<long long>(length) - m) < m || spectrumLength < m) {
    failure = subspace_failure::kMatrixShape;
    return;
  }
  const int rows = 2 * (length - m);
  ComplexMatrix data = ForwardBackwardDataMatrix(segment, length, m);
  ComplexMatrix right(m, m);
  std::vector<double> sigma(m);
  int svdFailure = 0;
  // Only the right singular vectors enter the pseudo-spectrum.
  ComplexSvd(data.Rows(), rows, m, 0, m, sigma.data(), nullptr, right.Rows(), svdFailure);
  if (svdFailure != 0) {
    failure = subspace_failure::kDecomposition;
    return;
  }

  SpectrumWork ownWork;
  // The caller's arrays keep their memory across calls; otherwise local arrays live for this call
  // only.
  SpectrumWork& arrays = work != nullptr ? *work : ownWork;
  std::vector<double>& sum = arrays.sum;
  std::vector<double>& re = arrays.re;
  std::vector<double>& im = arrays.im;
  sum.assign(spectrumLength, 0.0);
  re.resize(spectrumLength);
  im.resize(spectrumLength);
  for (int j = q; j < m; ++j) {
    // Clears the previous vector's transform output, so entries M .. L-1 are the zero padding.
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
    for (int c = 0; c < m; ++c) {
      re[c] = right.Row(c)[j].real();
      im[c] = right.Row(c)[j].imag();
    }
    int fftFailure = 0;
    ComplexFft(plan, re.data(), im.data(), spectrumLength, fftFailure);
    if (fftFailure != 0) {
      failure = subspace_failure::kTransform;
      return;
    }
    // EV divides by the floored singular value; Music weights every noise vector equally.
    const double weight = weighting == SubspaceWeighting::kEv ? 1.0 / std::max(sigma[j], kSingularValueFloor) : 1.0;
    for (int k = 0; k < spectrumLength; ++k) sum[k] += (re[k] * re[k] + im[k] * im[k]) * weight;
  }
  for (int k = 0; k < spectrumLength; ++k) {
    // A sum of exactly 0 is floored at the smallest normal double, keeping the peak finite.
    output[k] = 1.0 / std::max(sum[k], std::numeric_limits<double>::min());
  }
  failure = subspace_failure::kNone;
}

std::int64_t SubspaceMatrixBytes(std::int64_t selectionLength, int vectorDimension) {
  // N = 10000, M = 1000: 18000 rows of 16000 + 8 bytes, 288144000 bytes; N <= M gives 0.
  const std::int64_t rows = 2 * std::max<std::int64_t>(selectionLength - vectorDimension, 0);
  return rows * (kMatrixValueBytes * vectorDimension + kMatrixRowBytes);
}

std::int64_t LargestSubspaceSelection(int vectorDimension) {
  const std::int64_t bytesPerRowPair = 2 * (kMatrixValueBytes * vectorDimension + kMatrixRowBytes);
  // M = 1000: row pairs of 32016 bytes, 2^30 / 32016 floors to 33537, plus 1000 gives 34537.
  return vectorDimension + kLargestSubspaceMatrixBytes / bytesPerRowPair;
}

// Music and EV share RunSubspace and differ only in the weighting passed down.
SpectrumRunReport RunMusic(const SpectrumRunRequest& request) { return RunSubspace(request, SubspaceWeighting::kMusic); }

SpectrumRunReport RunEv(const SpectrumRunRequest& request) { return RunSubspace(request, SubspaceWeighting::kEv); }

}  // namespace vorenta
