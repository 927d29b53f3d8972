#pragma once
// The moving-window analysis: a window of WindowSize samples slides along the
// analysed range RangeStart .. RangeEnd of a signal in steps of Step samples,
// and an estimator turns each window into one column of PowerMatrix and
// FrequencyMatrix. The run reports its progress to Callback, whose answer
// can pause it (continued later from the paused column) or end it. Estimators
// whose windows are independent of each other compute them on Threads
// worker threads; the results are the same as a one-thread run, bit for bit.

#include <complex>
#include <cstddef>
#include <functional>
#include <span>

#include "core/power_of_two_scaling.h"
#include "core/run_callback.h"
#include "core/signal_store.h"
#include "timefreq/tf_matrix.h"

namespace vorenta {

// The complex sample k of `signal`: Channel1[k] + i*Channel2[k], each part 0
// where k lies outside that channel. Read through the sample arrays, not the
// channels' indexing, which records the last index read: the windows of a
// run read the signal on several threads at once.
inline std::complex<double> SampleAt(const AnalyticSignalClass& signal, int k) {
  const std::span<const double> re = signal.Channel1.Values();
  const std::span<const double> im = signal.Channel2.Values();
  const auto index = static_cast<std::size_t>(k);
  return {k >= 0 && index < re.size() ? re[index] : 0.0, k >= 0 && index < im.size() ? im[index] : 0.0};
}

// First sample of the analysed range: min(RangeStart, RangeEnd).
inline int AnalysisStart(const AnalyticSignalClass& signal) {
  return signal.RangeStart < signal.RangeEnd ? signal.RangeStart : signal.RangeEnd;
}

class FTA {
 public:
  FTA() = default;
  FTA(const FTA&) = delete;
  FTA& operator=(const FTA&) = delete;
  virtual ~FTA() = default;

  // How many matrix rows the estimator fills.
  virtual int RowsNeeded() = 0;
  // Estimates the window centred `offset` samples after the first sample of
  // the range and writes column offset / Step of both matrices. May throw;
  // RunWindows then stores a zero column.
  virtual void ComputeWindow(const AnalyticSignalClass& signal, int offset) = 0;
  // True when ComputeWindow may run for several windows at once on
  // different threads (each window independent of the others, no shared
  // state written). Otherwise the windows run in order on the calling thread.
  virtual bool WindowsAreIndependent() const { return false; }

  // The moving-window loop: a fresh run when Resuming is false (new matrices,
  // value range reset), otherwise the continuation of a paused run from its
  // last (not yet computed) column. Throws VorentaError("Недостаточно памяти")
  // when the matrices cannot be allocated. Leaves Columns, Rows, both
  // matrices, ValueMax and ValueMin for the image.
  // Whenever the permille changes, Callback (if set) hears of the progress;
  // kStop pauses the run there (StopRequested and Resuming set: the next
  // RunWindows continues), kAbandon ends it (StopRequested set only).
  // Progress, pause and the value range are handled on the calling thread
  // whatever the thread count.
  void RunWindows(const AnalyticSignalClass& signal, int windowSize, int step);

  // Takes over the power matrix of `previous` (which is left without one),
  // so that the next fresh run keeps its memory when it needs the same
  // shape instead of allocating and faulting in new pages.
  void ReuseMatricesOf(FTA& previous);

  TfMatrix PowerMatrix;
  TfMatrix FrequencyMatrix;
  double FreqMax = 0.5;
  double FreqMin = -0.5;
  // Where the run reports its progress; not owned, may be null.
  RunCallback* Callback = nullptr;
  double ValueMax = -1e300;
  double ValueMin = 1e300;
  bool StopRequested = false;
  bool Resuming = false;
  int Columns = 0;
  int Rows = 0;
  int Step = 1;
  int FirstSample = 0;
  int LastSample = 0;
  double StartTime = 0.0;
  double LastProgressTime = 0.0;
  int WindowSize = 0;

  // Worker threads of the windows: 0 (the default) takes DefaultThreadCount()
  // (the VORENTA_THREADS environment variable or one per hardware thread),
  // 1 runs every window on the calling thread.
  int Threads = 0;

  // The clock of the progress times, in days; replaceable for tests.
  std::function<double()> Now;

 protected:
  // First sample of the window centred `offset` samples after the first
  // sample of the range: the window is WindowStart .. WindowStart +
  // WindowSize - 1 (samples outside the signal read 0).
  int WindowStart(const AnalyticSignalClass& signal, int offset) const {
    return AnalysisStart(signal) + offset - WindowSize / 2;
  }
  // The scaling that brings that window to order one
  // (PowerOfTwoScaling::ForSamples over its samples). The estimators read
  // their windows through it, so no threshold, square or product of an
  // estimate depends on the data's absolute size; their columns are
  // relative, so nothing needs scaling back.
  PowerOfTwoScaling WindowScaling(const AnalyticSignalClass& signal, int offset) const;

  // Allocates FrequencyMatrix for Rows x Columns at the start of a fresh
  // run; a grid estimator, whose columns are all alike, fills one shared
  // column here.
  virtual void AllocateFrequencyMatrix();

 private:
  // Smallest and largest value of one computed column; a failed column
  // leaves the run's range alone.
  struct ColumnRange {
    double lowest = 1e300;
    double highest = -1e300;
  };
  void StartFreshRun(const AnalyticSignalClass& signal, int windowSize, int step);
  ColumnRange ComputeColumn(const AnalyticSignalClass& signal, int offset);
  void IncludeInValueRange(const ColumnRange& range);
  // Tells Callback and sets the stop flags as it answers.
  void Report(const WindowProgress& progress);
  // The loop from offset q; with several threads the windows run on worker
  // threads and the loop only reports progress and folds the value range in
  // column order. Returns the offset at which it stopped.
  int LoopWindows(const AnalyticSignalClass& signal, int q, long long length, int threads);

  // Set when the power matrix is reused: its columns hold the old run's
  // values, so each column is cleared before its window is computed.
  bool clearColumns_ = false;
};

}  // namespace vorenta
