// The ridge tracker over a whole large run: 2000 rows x 100,000 windows of
// uniform values with a chirp of ones running through them, the size of a
// Fourier run with FFT 2000 over 100,000 samples.

#include <benchmark/benchmark.h>

#include <random>

#include "timefreq/fourier_fta.h"
#include "timefreq/ridge_tracker.h"

namespace vorenta {
namespace {

void BM_TrackRidge(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int columns = static_cast<int>(state.range(1));
  FourierFTA analysis(rows);
  analysis.Rows = rows;
  analysis.Columns = columns;
  analysis.PowerMatrix.Allocate(rows, columns);
  analysis.FrequencyMatrix.AllocateSharedColumn(rows, columns);
  for (int r = 0; r < rows; ++r) analysis.FrequencyMatrix(r, 0) = (r - rows / 2) / static_cast<double>(rows);
  std::mt19937 generator(5);
  std::uniform_real_distribution<double> uniform(0.0, 0.5);
  for (int c = 0; c < columns; ++c) {
    double* column = analysis.PowerMatrix.Column(c);
    for (int r = 0; r < rows; ++r) column[r] = uniform(generator);
    column[(rows / 4 + c / 200) % rows] = 1.0;
  }
  analysis.ValueMax = 1.0;
  analysis.ValueMin = 0.0;
  for (auto _ : state) {
    const RidgeTrack track = TrackRidge(analysis, ResultLayout::kGrid);
    benchmark::DoNotOptimize(track.row.data());
  }
}
BENCHMARK(BM_TrackRidge)
    ->Args({2000, 100000})
    ->Args({2000, 2000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace vorenta
