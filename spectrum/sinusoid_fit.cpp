#include "spectrum/sinusoid_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/error.h"
#include "core/random.h"
#include "core/signal_store.h"
#include "numeric/fft.h"
#include "numeric/quasi_newton.h"
#include "numeric/simplex_minimiser.h"
#include "spectrum/fit_buffers.h"
#include "spectrum/fit_table.h"
#include "spectrum/merge_lines.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/selection_staging.h"
#include "spectrum/sinusoid_objective.h"
#include "spectrum/wrapped_bins.h"

namespace vorenta {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kNoError = 1e300;
constexpr double kFailedPassError = 2e300;
constexpr double kRestartImprovement = 0.001;
constexpr double kSimplexTolerance = 1e-12;
constexpr int kSimplexCallsPerFrequency = 200;
constexpr double kLineMergeCycles = 0.2;
constexpr double kLowestLineRatio = 1e-5;

int PresentedCount() { return ClampSinusoidCount(ComponentCount); }

void AppendLine(const SinModel& line) {
  SpectrumLines.Raw.push_back(line);
  SpectrumLines.Merged.push_back(line);
}

// The raw lines of the presented fit over sampleCount samples; see the
// presentation's contract for the constant term's place.
void BuildLines(int count, int sampleCount) {
  SpectrumLines.Raw.clear();
  SpectrumLines.Merged.clear();
  const auto& table = ComponentTable;
  for (int i = 0; i < count; ++i) {
    const double f = table.Frequency[i];
    const double a = table.Amplitude[i];
    const double phi = table.Phase[i];
    if (i > 0 && f > 0 && !(table.Frequency[i - 1] > 0)) {
      AppendLine(SinModel{0.0, table.Amplitude[count], table.Phase[count], 0.0, 0.0});
    }
    const double centrePhase = std::numbers::pi * f * sampleCount + phi;
    AppendLine(SinModel{f, a, phi, -a * f * std::sin(centrePhase), a * f * std::cos(centrePhase)});
  }
}

void ConvertLinesToDecibels(std::vector<SinModel>& lines) {
  double largest = -kNoError;
  for (const SinModel& line : lines) largest = std::max(largest, line.Amplitude);
  if (!(largest > 0)) return;
  for (SinModel& line : lines) line.Amplitude = 20 * std::log10(std::max(line.Amplitude / largest, kLowestLineRatio));
}

// Amplitudes of entries 0 .. count (the constant term included), the model
// entries 0 .. modelLength-1 of SampleBuffer and the signal-unit terms of the
// lines (the merged amplitudes are decibels already) back from the scaled
// data to the selection's units.
void ScaleBackPresentation(const PowerOfTwoScaling& scaling, int count, std::int64_t modelLength) {
  if (!scaling.Scales()) return;
  for (int i = 0; i <= count; ++i) ComponentTable.Amplitude[i] = scaling.Undo(ComponentTable.Amplitude[i]);
  for (std::int64_t n = 0; n < modelLength; ++n) SampleBuffer[n] = scaling.Undo(SampleBuffer[n]);
  for (SinModel& line : SpectrumLines.Raw) {
    line.Amplitude = scaling.Undo(line.Amplitude);
    line.SinTerm = scaling.Undo(line.SinTerm);
    line.CosTerm = scaling.Undo(line.CosTerm);
  }
  for (SinModel& line : SpectrumLines.Merged) {
    line.SinTerm = scaling.Undo(line.SinTerm);
    line.CosTerm = scaling.Undo(line.CosTerm);
  }
  const auto finite = [](double v) { return std::isfinite(v); };
  if (!std::all_of(ComponentTable.Amplitude.begin(), ComponentTable.Amplitude.begin() + count + 1, finite) ||
      !AllSamplesFinite(std::span<const ComplexSample>(SampleBuffer.data(), static_cast<std::size_t>(modelLength)))) {
    throw VorentaError(kSinusoidFitFailureMessage);
  }
}

// Storage of one run, sized for its n.
struct FitPassStorage {
  explicit FitPassStorage(int n)
      : frequencies(n),
        lowerBounds(n, -kTwoPi),
        upperBounds(n, kTwoPi),
        trial(n),
        secondTrial(n),
        centroid(n),
        steps(n),
        vertexValues(n + 1),
        simplex(static_cast<std::size_t>(n + 1) * n) {}

  std::vector<double> frequencies;
  std::vector<double> lowerBounds;
  std::vector<double> upperBounds;
  std::vector<double> trial;
  std::vector<double> secondTrial;
  std::vector<double> centroid;
  std::vector<double> steps;
  std::vector<double> vertexValues;
  std::vector<double> simplex;
};

void DrawRandomFrequencies(std::vector<double>& omega) {
  for (double& value : omega) value = RandomRange(0, 1000000) * 1e-6 * kTwoPi - std::numbers::pi;
}

// Replaces the leading start values by the angular frequencies of the
// strongest peaks of the fitted samples' power spectrum at the kSpectrumBins
// frequencies k/kSpectrumBins, which is left in SpectrumDb.
void StartFromPeriodogramPeaks(std::vector<double>& omega) {
  std::vector<double> re(kSpectrumBins);
  std::vector<double> im(kSpectrumBins);
  WrapIntoBins(FitSampleCount(), kSpectrumBins, re.data(), im.data(), [](std::int64_t n) {
    return ComplexSample{FitBufferRe[static_cast<std::size_t>(n)], FitBufferIm[static_cast<std::size_t>(n)]};
  });
  int failure = 0;
  ComplexFft(re.data(), im.data(), kSpectrumBins, failure);
  if (failure != 0) throw VorentaError(kSinusoidFitFailureMessage);
  for (int k = 0; k < kSpectrumBins; ++k) SpectrumDb[k] = re[k] * re[k] + im[k] * im[k];

  std::vector<int> peaks;
  for (int k = 1; k + 1 < kSpectrumBins; ++k) {
    if (SpectrumDb[k] > SpectrumDb[k - 1] && SpectrumDb[k] > SpectrumDb[k + 1]) peaks.push_back(k);
  }
  // Strongest first; ties keep ascending frequency order.
  std::stable_sort(peaks.begin(), peaks.end(), [](int a, int b) { return SpectrumDb[a] > SpectrumDb[b]; });
  std::size_t next = 0;
  for (int k : peaks) {
    if (next == omega.size()) break;
    if (2 * k == kSpectrumBins) continue;  // frequency 0.5: its sign is undefined
    double cycles = static_cast<double>(k) / kSpectrumBins;
    if (cycles > 0.5) cycles -= 1.0;
    omega[next++] = kTwoPi * cycles;
  }
}

// Thrown out of the objective when the caller abandons a pass.
struct PassAbandoned {};

// The caller's callback of the run under way, what it is told and what it
// asked for inside the pass; the minimisers call their objective without
// context, so this lives here.
struct PassWatch {
  RunCallback* callback = nullptr;
  FitProgress progress;
  bool stopAfterPass = false;
};
PassWatch passWatch;

void WatchedSinusoidObjective(int n, const double* omega, double* f) {
  SinusoidObjective(n, omega, f);
  FitProgress& progress = passWatch.progress;
  ++progress.ObjectiveCalls;
  if (*f < progress.BestError) progress.BestError = *f;
  if (passWatch.callback == nullptr) return;
  switch (passWatch.callback->OnFitProgress(progress)) {
    case RunAnswer::kContinue: break;
    case RunAnswer::kStop: passWatch.stopAfterPass = true; break;
    case RunAnswer::kAbandon: throw PassAbandoned{};
  }
}

// Installs the run's callback for its lifetime, however the run ends.
class PassWatchScope {
 public:
  explicit PassWatchScope(RunCallback* callback) {
    passWatch = PassWatch{};
    passWatch.progress.BestError = kNoError;
    passWatch.callback = callback;
  }
  ~PassWatchScope() { passWatch = PassWatch{}; }
  PassWatchScope(const PassWatchScope&) = delete;
  PassWatchScope& operator=(const PassWatchScope&) = delete;
};

// The report after a pass: true when the fit goes on.
bool GoOnAfterPass(bool abandoned) {
  if (passWatch.callback == nullptr) return false;
  FitProgress progress = passWatch.progress;
  progress.PassEnded = true;
  progress.PassAbandoned = abandoned;
  const RunAnswer answer = passWatch.callback->OnFitProgress(progress);
  return answer == RunAnswer::kContinue && !passWatch.stopAfterPass;
}

// One minimisation from storage.frequencies; returns its error, leaving the
// result in storage.frequencies. An abandoned pass returns the failed-pass
// error, so it never counts as an improvement, and sets `abandoned`.
double MinimiseOnce(FitPassStorage& storage, SinusoidSearch search, bool& abandoned) {
  const int n = static_cast<int>(storage.frequencies.size());
  try {
    if (search == SinusoidSearch::kQuasiNewton) {
      StartFromPeriodogramPeaks(storage.frequencies);
      return BoundedQuasiNewton(n, storage.frequencies.data(), storage.lowerBounds.data(),
                                storage.upperBounds.data(), WatchedSinusoidObjective);
    }
    double best = 0;
    int failure = 0;
    try {
      SimplexMinimise(n, storage.frequencies.data(), best, kSimplexTolerance, n + 1, storage.trial.data(),
                      storage.secondTrial.data(), storage.centroid.data(), storage.steps.data(),
                      storage.vertexValues.data(), storage.simplex.data(), WatchedSinusoidObjective,
                      kSimplexCallsPerFrequency * n, failure);
    } catch (const VorentaError&) {
      return kFailedPassError;
    }
    return best;
  } catch (const PassAbandoned&) {
    abandoned = true;
    return kFailedPassError;
  }
}

}  // namespace

double PresentSinusoidFit(std::int32_t selectionStart, std::int32_t selectionEnd) {
  const PowerOfTwoScaling scaling = SelectionScaling(selectionStart, selectionEnd);
  const int sampleCount = LoadFitBuffersFromSelection(selectionStart, selectionEnd, scaling);
  const int count = PresentedCount();
  double error = 0;
  EvaluateSinusoidModel(count, FitTable.data(), &error);
  // The lines merge on the scaled amplitudes: the merging drops groups by an
  // absolute threshold.
  BuildLines(count, sampleCount);
  if (sampleCount > 0) {
    MergeLines(SpectrumLines, kLineMergeCycles / sampleCount, 0.5 * sampleCount);
  } else {
    SpectrumLines.Raw.clear();
    SpectrumLines.Merged.clear();
  }
  ConvertLinesToDecibels(SpectrumLines.Merged);
  ScaleBackPresentation(scaling, count, std::min<std::int64_t>(std::int64_t{sampleCount} + kModelForecastLength,
                                                               kSampleBufferLength));
  return error;
}

SpectrumRunReport RunSinusoidFit(const SpectrumRunRequest& request, SinusoidSearch search) {
  ResultKind = result_kind::kSinusoidFit;
  const int n = ClampSinusoidCountToSelection(request.MainParameter,
                                              SelectionLength(request.SelectionStart, request.SelectionEnd));
  ComponentCount = n;
  SpectrumRunReport report;
  report.MainParameterUsed = n;
  if (n == 0 || SelectionLength(request.SelectionStart, request.SelectionEnd) <= 0) return report;
  report.Computed = true;

  report.RelativeError = PresentSinusoidFit(request.SelectionStart, request.SelectionEnd);

  FitPassStorage storage(n);
  const PassWatchScope watch(request.Callback);
  double bestError = kNoError;
  double previousError = kNoError;
  bool restartFromBest = false;
  for (int pass = 0;; ++pass) {
    if (pass == 0 || restartFromBest) {
      restartFromBest = false;
      std::copy(FitTable.begin(), FitTable.begin() + n, storage.frequencies.begin());
    } else {
      DrawRandomFrequencies(storage.frequencies);
    }
    passWatch.progress.Pass = pass + 1;
    bool abandoned = false;
    const double error = MinimiseOnce(storage, search, abandoned);
    report.PassCount = pass + 1;

    if (error < previousError) {
      restartFromBest = (previousError - error) / previousError > kRestartImprovement;
      previousError = error;
      for (double& omega : storage.frequencies) omega = std::remainder(omega, kTwoPi);
      std::sort(storage.frequencies.begin(), storage.frequencies.end());
      double sortedError = 0;
      EvaluateSinusoidModel(n, storage.frequencies.data(), &sortedError);
      if (sortedError < bestError) {
        bestError = sortedError;
        std::copy(storage.frequencies.begin(), storage.frequencies.end(), FitTable.begin());
      }
    }
    report.RelativeError = PresentSinusoidFit(request.SelectionStart, request.SelectionEnd);

    if (!GoOnAfterPass(abandoned) || search == SinusoidSearch::kQuasiNewton) break;
  }
  RecordSampleBufferUse(report, SelectionLength(request.SelectionStart, request.SelectionEnd), kModelForecastLength);
  return report;
}

SpectrumRunReport RunSimplexFit(const SpectrumRunRequest& request) {
  return RunSinusoidFit(request, SinusoidSearch::kSimplex);
}

SpectrumRunReport RunQuasiNewtonFit(const SpectrumRunRequest& request) {
  return RunSinusoidFit(request, SinusoidSearch::kQuasiNewton);
}

}  // namespace vorenta
