/*
 * Runs the "ridge" command, which parses the tf options with the ridge options hooked in and
 * computes and writes the distribution exactly as "tf" does. It then tracks the ridge through the
 * result and prints one line per window. The distribution lives in CurrentAnalysis between
 * ComputeTf and the tracking, and FitAndReport reads the samples back from SignalStore. Both must
 * still hold that run's data, so the order parse, check, compute, write, track, fit is required.
 */
#include "cli/ridge_command.h"

#include <complex>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/tf_command.h"
#include "core/number_format.h"
#include "core/signal_store.h"
#include "timefreq/current_analysis.h"
#include "timefreq/matrix_csv.h"
#include "timefreq/ridge_tracker.h"
#include "timefreq/track_fit.h"

namespace vorenta::cli {
namespace {

// `anchor` and `harmonics` stay empty unless given, which lets later code tell "not asked" from
// any value.
struct RidgeOptions {
  RidgeTrackSettings track;
  std::optional<double> anchor;
  std::optional<int> harmonics;
  std::string modelFile;
};

double NonNegativeDecimal(std::string_view text, std::string_view option) {
  const double value = ParseDecimal(text, option);
  if (value < 0) throw UsageError(std::string(option) + " must not be negative");
  return value;
}

// Returns false for arguments that are not ridge options, so the tf parser can try them; a value
// out of range throws a usage error.
bool TakeRidgeOption(std::string_view argument, ArgumentCursor& cursor, RidgeOptions& options) {
  if (argument == "--penalty") {
    options.track.jumpPenalty = NonNegativeDecimal(cursor.TakeValue(argument), argument);
  } else if (argument == "--bend") {
    options.track.bendPenalty = NonNegativeDecimal(cursor.TakeValue(argument), argument);
  } else if (argument == "--band") {
    options.track.band = ParseInteger(cursor.TakeValue(argument), argument);
    if (options.track.band < 0 || options.track.band > kLargestRidgeBand)
      throw UsageError("--band must lie within 0 .. " + std::to_string(kLargestRidgeBand));
  } else if (argument == "--anchor") {
    options.anchor = ParseDecimal(cursor.TakeValue(argument), argument);
  } else if (argument == "--harmonics") {
    options.harmonics = ParseInteger(cursor.TakeValue(argument), argument);
    if (*options.harmonics < 1 || *options.harmonics > kLargestModeCount)
      throw UsageError("--harmonics must lie within 1 .. " + std::to_string(kLargestModeCount));
  } else if (argument == "--model") {
    options.modelFile = cursor.TakeValue(argument);
  } else {
    return false;
  }
  return true;
}

// The fit along the track; false when the model file
// cannot be written.
bool FitAndReport(const FTA& analysis, const RidgeTrack& track, const RidgeOptions& options) {
  // From the first window centre to the last one.
  std::vector<std::complex<double>> samples;
  // The product is taken in long long so a large step times many columns cannot overflow. For
  // example, FirstSample 500, 4 columns and Step 10 give a last centre of 530, so 31 samples are
  // fitted.
  const long long lastCentre = analysis.FirstSample + static_cast<long long>(analysis.Columns - 1) * analysis.Step;
  for (long long k = analysis.FirstSample; k <= lastCentre; ++k)
    samples.push_back(SampleAt(SignalStore, static_cast<int>(k)));
  std::vector<std::complex<double>> model(samples.size());
  HarmonicFitSettings settings;
  settings.modes = *options.harmonics;
  // The frequency comes per column, and Step tells the fit how many samples lie between
  // neighbouring centres.
  const HarmonicFitResult fit = FitAlongTrack(samples, track.frequency, analysis.Step, settings, model);
  // A signal of zeros prints the engine's zero-signal message instead of an error and phase, but
  // the model is still written and the status is unaffected.
  if (fit.signalIsZero) {
    std::cerr << kZeroSignalMessage << '\n';
  } else {
    std::cerr << "relative error\t" << FormatRoundTrip(fit.relativeError) << '\n'
              << "phase\t" << FormatRoundTrip(fit.phase) << '\n';
  }
  if (options.modelFile.empty()) return true;
  // Binary mode keeps the lines ending in "\n" on every platform, and truncation replaces any
  // earlier file.
  std::ofstream file(options.modelFile, std::ios::binary | std::ios::trunc);
  // The loop stops at the first failed write rather than trying every remaining line.
  for (std::size_t n = 0; n < model.size() && file; ++n)
    file << n << '\t' << FormatRoundTrip(model[n].real()) << '\t' << FormatRoundTrip(model[n].imag()) << '\n';
  file.flush();
  if (!file) std::cerr << "cannot write " << options.modelFile << '\n';
  // The status reflects the flush as well as every write, so a full disk is reported as a failure.
  return static_cast<bool>(file);
}

}  // namespace

int RunRidgeCommand(std::span<const std::string_view> arguments) {
  RidgeOptions ridge;
  // The hook consumes the ridge options into `ridge`; every other argument goes through the tf
  // parser, so all "tf" options work here too.
  const TfOptions options = ParseTfOptions(
      arguments, [&ridge](std::string_view argument, ArgumentCursor& cursor) {
        return TakeRidgeOption(argument, cursor, ridge);
      });
  // This combination is rejected before any computation, so a long distribution run is not wasted
  // on it.
  if (!ridge.modelFile.empty() && !ridge.harmonics) throw UsageError("--model needs --harmonics");
  // The output paths are checked before ComputeTf, so a bad path fails before the long run.
  CheckTfOutputs(options);
  if (!ComputeTf(options)) return kExitRefused;
  // ComputeTf leaves its result in CurrentAnalysis; this reference is read by the writers, the
  // tracker and the fit.
  const FTA& analysis = *CurrentAnalysis;
  if (!WriteTfOutputs(options, analysis)) return kExitRefused;
  const RidgeTrack track = TrackRidge(analysis, LayoutOfMethod(options.method), ridge.track, ridge.anchor);
  for (std::size_t c = 0; c < track.frequency.size(); ++c) {
    // The first column is the centre sample FirstSample + c·Step, so with Step 1 consecutive lines
    // count up by one.
    std::cout << (static_cast<long long>(analysis.FirstSample) + static_cast<long long>(c) * analysis.Step) << '\t'
              << FormatRoundTrip(track.frequency[c]) << '\t' << FormatRoundTrip(track.level[c]) << '\n';
  }
  // Without --harmonics the command ends after the track; any failure to write the model file
  // turns the status into refused.
  if (!ridge.harmonics) return kExitSuccess;
  return FitAndReport(analysis, track, ridge) ? kExitSuccess : kExitRefused;
}

}  // namespace vorenta::cli
