#pragma once
// Base of the estimators whose column is a spectrum sampled on an FFT grid of
// FftSize bins: the transform work buffers and the bin-to-row order, in which
// row 0 holds the most negative frequency and rows increase with frequency.
// Every column has the same row frequencies, so FrequencyMatrix holds them
// once. The windows are independent and run on several threads.

#include <optional>
#include <vector>

#include "numeric/fft_plan.h"
#include "timefreq/fta.h"

namespace vorenta {

class GridFTA : public FTA {
 public:
  // fftSize is raised to at least 2 and to the next length the FFT accepts.
  explicit GridFTA(int fftSize);

  // Raises FftSize for the window first, so the rows always match the bins.
  int RowsNeeded() override {
    PrepareBuffers(WindowSize);
    return FftSize;
  }

  bool WindowsAreIndependent() const override { return true; }

  // FftSize := the next accepted length >= max(FftSize, windowSize). The
  // work buffers follow it when a window is computed (see TransformBuffers).
  void PrepareBuffers(int windowSize);

  // Row of bin j: j + N/2 for j < (N+1)/2, j - (N+1)/2 otherwise.
  static int RowOfBin(int bin, int n) { return bin < (n + 1) / 2 ? bin + n / 2 : bin - (n + 1) / 2; }
  // Normalised frequency of bin j, times `scale`: j/N in the first half,
  // (j - N)/N in the second.
  static double BinFrequency(int bin, int n, double scale) {
    return scale * (bin < (n + 1) / 2 ? bin : bin - n) / static_cast<double>(n);
  }

  int FftSize;

 protected:
  // The calling thread's transform arrays, FftSize long each.
  struct TransformBuffers {
    std::vector<double> re;
    std::vector<double> im;
  };
  TransformBuffers& Buffers() const;

  // The plan of FftSize, made on the calling thread before the windows run
  // and only read by them; nullptr outside a run or once FftSize changed.
  const FftPlan* Plan() const { return plan_ && plan_->Length() == FftSize ? &*plan_ : nullptr; }

  // The shared column of BinFrequency(bin, FftSize, frequencyScale_) by row,
  // and the plan of FftSize.
  void AllocateFrequencyMatrix() override;

  // Writes the values prepared by the caller, value[j] of bin j, into row
  // RowOfBin(j) of `column` divided by their largest value (the search
  // starting from `floor`) and then squared when `square` is set. Throws
  // when the largest value is 0 (a window with nothing in it: 0/0); the run
  // then zeroes the power column. Bins and rows are two contiguous runs, so
  // this is one pass per column.
  void StoreNormalisedBins(int column, const double* values, double floor, bool square);

  // The factor of the row frequencies: 0.5 for the estimators built on the
  // Wigner-Ville lag product, which advances at twice the signal frequency.
  double frequencyScale_ = 1.0;

 private:
  std::optional<FftPlan> plan_;
};

}  // namespace vorenta
