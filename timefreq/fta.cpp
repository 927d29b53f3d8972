#include "timefreq/fta.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/messages.h"
#include "core/time_of_day.h"
#include "numeric/fp_guard.h"
#include "timefreq/thread_count.h"
#include "timefreq/worker_pool.h"

namespace vorenta {

void FTA::StartFreshRun(const AnalyticSignalClass& signal, int windowSize, int step) {
  const auto count = static_cast<std::uint32_t>(signal.Channel1.Count());
  const int first = std::min(signal.RangeStart, signal.RangeEnd);
  // Compared as unsigned, so a negative end is "beyond the signal" as well.
  const int last = static_cast<std::uint32_t>(signal.RangeEnd) < count ? signal.RangeEnd
                                                                        : static_cast<int>(count) - 1;
  Step = step;
  FirstSample = first;
  LastSample = last;
  Columns = last >= first ? (last - first) / step + 1 : 0;
  WindowSize = windowSize;
  Rows = RowsNeeded();
  ValueMax = -1e300;
  ValueMin = 1e300;
  StartTime = LastProgressTime = Now();
  try {
    // Both old matrices go before a new one is made, unless they fit as they are.
    const bool reused = PowerMatrix.AllocatedRows() == Rows && PowerMatrix.AllocatedColumns() == Columns;
    if (!reused) PowerMatrix.Release();
    FrequencyMatrix.Release();
    PowerMatrix.Reuse(Rows, Columns);
    clearColumns_ = reused;
    AllocateFrequencyMatrix();
  } catch (const std::bad_alloc&) {
    PowerMatrix.Release();
    FrequencyMatrix.Release();
    Columns = 0;
    throw VorentaError(kOutOfMemoryMessage);
  }
}

void FTA::AllocateFrequencyMatrix() { FrequencyMatrix.Allocate(Rows, Columns); }

PowerOfTwoScaling FTA::WindowScaling(const AnalyticSignalClass& signal, int offset) const {
  const int first = WindowStart(signal, offset);
  return PowerOfTwoScaling::ForSamples(WindowSize, [&signal, first](std::int64_t j) {
    return SampleAt(signal, first + static_cast<int>(j));
  });
}

void FTA::ReuseMatricesOf(FTA& previous) {
  PowerMatrix = std::move(previous.PowerMatrix);
  previous.FrequencyMatrix.Release();
  previous.Columns = previous.Rows = 0;
}

FTA::ColumnRange FTA::ComputeColumn(const AnalyticSignalClass& signal, int offset) {
  const int column = offset / Step;
  double* power = PowerMatrix.Column(column);
  if (clearColumns_) std::fill(power, power + Rows, 0.0);
  bool failed = false;
  // Invalid operations, divisions by zero and overflows are errors of the
  // window, exactly like an exception from the estimator.
  FloatingPointGuard guard;
  try {
    ComputeWindow(signal, offset);
    failed = guard.Faulted() || !std::all_of(power, power + Rows, [](double v) { return std::isfinite(v); });
  } catch (const std::exception&) {
    failed = true;
  }
  ColumnRange range;
  if (failed) {
    std::fill(power, power + Rows, 0.0);
    return range;
  }
  // Locals, so the compiler need not assume the column overlaps them.
  double lowest = range.lowest;
  double highest = range.highest;
  for (int r = 0; r < Rows; ++r) {
    if (power[r] < lowest) lowest = power[r];
    if (power[r] > highest) highest = power[r];
  }
  return {lowest, highest};
}

// Folding the columns' ranges in column order with the same strict
// comparisons keeps the very value a cell-by-cell pass would keep (also
// which of 0 and -0 wins).
void FTA::IncludeInValueRange(const ColumnRange& range) {
  if (range.lowest < ValueMin) ValueMin = range.lowest;
  if (range.highest > ValueMax) ValueMax = range.highest;
}

void FTA::RunWindows(const AnalyticSignalClass& signal, int windowSize, int step) {
  if (!Now) Now = CurrentTime;
  if (step < 1) step = 1;
  int q = 0;
  // A continuation needs the paused run's columns; without them start afresh.
  if (!Resuming || Columns < 1) {
    StartFreshRun(signal, windowSize, step);
  } else {
    q = Step * (Columns - 1);
    Columns = (LastSample - FirstSample) / Step + 1;
    StartTime += Now() - LastProgressTime;
  }
  const long long length = static_cast<long long>(LastSample) - FirstSample + 1;
  StopRequested = false;
  Resuming = false;
  const int threads = WindowsAreIndependent() ? ResolveThreadCount(Threads) : 1;
  q = LoopWindows(signal, q, length, threads);
  if (q / Step + 1 < Columns) Columns = q / Step + 1;
  // The paused column is not computed yet, even where a worker ran ahead.
  if (StopRequested && q < length) std::fill_n(PowerMatrix.Column(q / Step), Rows, 0.0);
}

void FTA::Report(const WindowProgress& progress) {
  if (Callback == nullptr) return;
  switch (Callback->OnWindowProgress(progress)) {
    case RunAnswer::kContinue: break;
    case RunAnswer::kStop:
      StopRequested = true;
      Resuming = true;
      break;
    case RunAnswer::kAbandon:
      StopRequested = true;
      Resuming = false;
      break;
  }
}

int FTA::LoopWindows(const AnalyticSignalClass& signal, int q, long long length, int threads) {
  std::vector<ColumnRange> ranges;
  std::unique_ptr<WorkerPool> pool;
  int folded = q / Step;  // columns below this one are in the value range
  if (threads > 1 && q < length) {
    ranges.resize(Columns);
    pool = std::make_unique<WorkerPool>(threads, folded, Columns, [this, &signal, &ranges](int column) {
      ranges[column] = ComputeColumn(signal, column * Step);
    });
  }
  const auto foldUpTo = [&](int column) {
    pool->WaitUntilDone(column);
    for (; folded < column; ++folded) IncludeInValueRange(ranges[folded]);
  };
  int lastPermille = 0;
  for (; q < length; q += Step) {
    const int permille = static_cast<int>(static_cast<long long>(q) * 1000 / length);
    if (permille != lastPermille) {
      if (pool) foldUpTo(q / Step);
      LastProgressTime = Now();
      const double elapsed = LastProgressTime - StartTime;
      Report(WindowProgress{permille, elapsed, elapsed * static_cast<double>(length - q) / q});
    }
    lastPermille = permille;
    if (StopRequested) break;
    if (!pool) IncludeInValueRange(ComputeColumn(signal, q));
  }
  if (pool) foldUpTo(StopRequested ? q / Step : Columns);
  return q;
}

}  // namespace vorenta
