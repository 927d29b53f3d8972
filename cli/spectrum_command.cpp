/*
 * Runs one spectrum method over the imported selection and prints its result. ParseSpectrumOptions
 * checks every option before any work is done. RunSpectrumCommand then seeds the random source,
 * fills the fit table and imports. It builds a SpectrumRunRequest from the options and the global
 * SelectionStart/SelectionEnd, with a FitProgressReporter as callback. A summary goes to standard
 * error, and the spectrum or fitted lines go to standard output. Component and model tables go to
 * the files named by --components and --model. Wrong arguments throw UsageError; other failures
 * return kExitRefused.
 */
#include "cli/spectrum_command.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/fit_progress.h"
#include "cli/import_options.h"
#include "core/error.h"
#include "core/number_format.h"
#include "core/signal_store.h"
#include "spectrum/fit_table.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/spectrum_methods.h"
#include "spectrum/spectrum_result.h"

namespace vorenta::cli {

namespace {

// The parsed options; method is an index into the method list once parsing has ended, and passes
// is used only to size the progress reporter.
struct SpectrumOptions {
  ImportOptions import;
  int method = 0;
  int order = 2;     // the parameter field's default
  int subspace = 1;  // the subspace field's default
  int passes = 1;
  std::optional<std::uint32_t> seed;
  std::string componentsFile;
  std::string modelFile;
};

SpectrumOptions ParseSpectrumOptions(std::span<const std::string_view> arguments) {
  SpectrumOptions options;
  // Kept optional so that a missing --method can be told apart from the method at index 0.
  std::optional<int> method;
  ArgumentCursor cursor(arguments);
  while (!cursor.AtEnd()) {
    const std::string_view argument = cursor.Take();
    // Import options are offered the argument first, so their names never reach the checks below.
    if (TakeImportOption(argument, cursor, options.import)) continue;
    if (argument == "--method") {
      const std::string_view name = cursor.TakeValue(argument);
      method = FindMethodListItem(name);
      if (!method) throw UsageError("unknown method '" + std::string(name) + "'");
    } else if (argument == "--order") {
      options.order = ParseInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--subspace") {
      options.subspace = ParseInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--passes") {
      options.passes = ParseInteger(cursor.TakeValue(argument), argument);
      // Checked at once because it applies to every method; --order and --subspace are checked
      // after the loop, since --method may come later in the arguments.
      if (options.passes < 1) throw UsageError("--passes must be at least 1");
    } else if (argument == "--seed") {
      const int seed = ParseInteger(cursor.TakeValue(argument), argument);
      // The conversion wraps modulo 2^32, so --seed -1 gives 4294967295.
      options.seed = static_cast<std::uint32_t>(seed);
    } else if (argument == "--components") {
      options.componentsFile = cursor.TakeValue(argument);
    } else if (argument == "--model") {
      options.modelFile = cursor.TakeValue(argument);
    } else {
      throw UsageError("unexpected argument '" + std::string(argument) + "'");
    }
  }
  if (options.import.dataFile.empty()) throw UsageError("no data file");
  if (!method) throw UsageError("no --method");
  options.method = *method;
  // One rule for every method that reads them: none has a use for a count
  // below 1, so none silently replaces it by a default.
  if (options.method != method_item::kPeriodogram && options.order < 1)
    throw UsageError("--order must be at least 1");
  // Only MUSIC and EV read the subspace count, so any value passes for the other methods.
  const bool subspaceMethod = options.method == method_item::kMusic || options.method == method_item::kEv;
  if (subspaceMethod && options.subspace < 1) throw UsageError("--subspace must be at least 1");
  return options;
}

// One format for every number written, so standard output and both files agree.
std::string Number(double value) { return FormatCGeneral(value, 10); }

void WriteSpectrum(std::ostream& out, const SpectrumResult& result) {
  // A sinusoid fit has no levels per bin; its lines are listed as frequency and amplitude instead.
  if (result.Kind == result_kind::kSinusoidFit) {
    for (const SinModel& line : LinesByFrequency(result)) {
      out << Number(line.Frequency) << '\t' << Number(line.Amplitude) << '\n';
    }
    return;
  }
  const std::vector<double> levels = LevelsByFrequency(result);
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    // levels[i] is paired with the frequency of bin (i + kSpectrumBins/2) % kSpectrumBins: with 8
    // bins, row 0 takes bin 4's frequency and row 4 takes bin 0's, so the rows start from the
    // middle bin and wrap round.
    out << Number(SpectrumBinFrequency((i + kSpectrumBins / 2) % kSpectrumBins)) << '\t' << Number(levels[i]) << '\n';
  }
}

// Rows: amplitude, frequency (cycles per sample), phase (radians), damping (per sample).
bool WriteComponents(std::ostream& out, const SpectrumResult& result) {
  // False tells WriteOptionalFile that the method has no component table, so the file is left
  // empty and a note is printed.
  if (!ListsComponents(result.Kind)) return false;
  for (const ComponentRecord& row : ComponentRows(result)) {
    out << Number(row.Amplitude) << '\t' << Number(row.Frequency) << '\t' << Number(row.Phase) << '\t'
        << Number(row.Damping) << '\n';
  }
  return true;
}

// Rows: sample index, real part, imaginary part of the SampleBuffer entries
// the run wrote as model (or staged samples, for AR) and forecast.
bool WriteModel(std::ostream& out, const SpectrumResult& result) {
  if (!LeavesModel(result.Kind)) return false;
  for (std::size_t n = 0; n < result.Model.size(); ++n) {
    // Rows are numbered from the selection's start and added in 64 bits, so index n is written as
    // SelectionStart + n.
    out << (static_cast<std::int64_t>(SelectionStart) + static_cast<std::int64_t>(n)) << '\t'
        << Number(result.Model[n].re) << '\t' << Number(result.Model[n].im) << '\n';
  }
  return true;
}

// Writes one optional output file; false (after saying why) when it cannot be written.
template <typename Writer>
bool WriteOptionalFile(const std::string& path, const char* what, Writer writer) {
  // No path means the file was not asked for, which counts as success.
  if (path.empty()) return true;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::cerr << "cannot create " << path << '\n';
    return false;
  }
  // A method without this table is not a failure: the empty file stays and the result depends only
  // on the stream state.
  if (!writer(file)) std::cerr << "this method leaves no " << what << "; " << path << " is empty\n";
  // Flushing first makes buffered write errors show in the stream state checked next.
  file.flush();
  if (!file) {
    std::cerr << "cannot write " << path << '\n';
    return false;
  }
  return true;
}

}  // namespace

int RunSpectrumCommand(std::span<const std::string_view> arguments) {
  const SpectrumOptions options = ParseSpectrumOptions(arguments);
  SeedRandom(options.seed);
  FillFitTable();

  // An import or selection that fails ends the command before any method runs.
  if (!ImportAndSelect(options.import)) return kExitRefused;

  SpectrumRunRequest request;
  request.MainParameter = options.order;
  request.SubspaceParameter = options.subspace;
  request.SelectionStart = SelectionStart;
  request.SelectionEnd = SelectionEnd;
  FitProgressReporter progress(std::cerr, SteadySeconds, options.passes);
  request.Callback = &progress;

  const SpectrumRunReport report = RunSpectrumMethod(options.method, request);
  // The summary goes to standard error so that standard output holds only the spectrum rows.
  std::cerr << "method\t" << kMethodListItems[options.method] << '\n'
            << "parameter used\t" << report.MainParameterUsed << '\n';
  if (options.method == method_item::kMusic || options.method == method_item::kEv) {
    std::cerr << "subspace used\t" << report.SubspaceParameterUsed << '\n';
  }
  // Reported before any output is written, so a refused run leaves standard output empty.
  if (!report.Computed) {
    std::cerr << "nothing computed: the selection is empty or the parameter is 0\n";
    return kExitRefused;
  }
  // A sinusoid fit prints lines, not levels in dB, so it has no dB range.
  if (report.Result.Kind != result_kind::kSinusoidFit) {
    std::cerr << "dB range\t" << Number(report.DbMin) << '\t' << Number(report.DbMax) << '\n';
  }
  if (report.RelativeError) std::cerr << "relative error\t" << Number(*report.RelativeError) << '\n';
  if (report.PassCount > 0) std::cerr << "passes\t" << report.PassCount << '\n';
  std::cerr << "samples analysed\t" << report.AnalysedLength << '\n';
  if (LeavesModel(report.Result.Kind) && report.ModelLength < report.AnalysedLength) {
    std::cerr << "model kept for the first samples\t" << report.ModelLength << '\n';
  }

  const SpectrumResult& result = report.Result;
  WriteSpectrum(std::cout, result);
  // Flushed before the files so the std::cout check on the last line also covers errors in writing
  // the rows.
  std::cout.flush();
  // The && stops at the first failure: when the components file cannot be written, the model file
  // is not attempted.
  const bool written =
      WriteOptionalFile(options.componentsFile, "component table",
                        [&result](std::ostream& out) { return WriteComponents(out, result); }) &&
      WriteOptionalFile(options.modelFile, "model", [&result](std::ostream& out) { return WriteModel(out, result); });
  return (written && std::cout) ? kExitSuccess : kExitRefused;
}

}  // namespace vorenta::cli
