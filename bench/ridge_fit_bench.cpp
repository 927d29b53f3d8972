// Cost of one pointer-driven refit of the ridge line: a node of a line across
// a 100,000-sample selection is dragged (the pointer alternates between two
// frequencies, so every iteration is a new fit) and the harmonic model is
// refitted with K modes, as the tab does on every mouse move. The goal is
// under 30 ms per refit with K = 5.
//   ridge_fit_bench --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "core/signal_store.h"
#include "timefreq/phase_meter.h"

namespace {

using namespace vorenta;

constexpr int kSelection = 100000;

// A chirp from 0.05 to 0.25 and its second harmonic in light noise.
AnalyticSignalClass MakeChirp() {
  AnalyticSignalClass signal;
  signal.Channel1.Resize(kSelection);
  signal.Channel2.Resize(kSelection);
  std::mt19937 generator(11);
  std::normal_distribution<double> noise(0.0, 0.05);
  for (int k = 0; k < kSelection; ++k) {
    const double psi = 2 * std::numbers::pi * (0.05 * k + 0.1 * k * static_cast<double>(k) / kSelection);
    const std::complex<double> x = std::polar(1.0, psi + 0.3) + std::polar(0.3, 2 * psi);
    signal.Channel1.Set(k, x.real() + noise(generator));
    signal.Channel2.Set(k, x.imag() + noise(generator));
  }
  return signal;
}

// Five nodes along the chirp's instantaneous frequency.
RidgeLine ChirpLine() {
  RidgeLine line;
  for (int i = 0; i <= 4; ++i) {
    const double column = i * (kSelection - 1) / 4.0;
    line.Add(column, 0.05 + 0.2 * column / kSelection);
  }
  return line;
}

void BM_PointerRefit(benchmark::State& state) {
  const AnalyticSignalClass signal = MakeChirp();
  const RidgeLine line = ChirpLine();
  const HarmonicFitSettings settings{static_cast<int>(state.range(0)), true, 0.0};
  PhaseMeter meter;
  ProspectiveNode pointer{line.Node(2).position, line.Node(2).value, 2};
  double error = 0.0;
  int move = 0;
  for (auto _ : state) {
    pointer.frequency = line.Node(2).value + (++move % 2 == 0 ? 2e-7 : -2e-7);
    error += meter.Measure(line, pointer, signal, 0, kSelection - 1, settings)->relativeError;
  }
  benchmark::DoNotOptimize(error);
  state.counters["relative_error"] = error / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointerRefit)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
