/*
 * Parses the options of "tf" and of commands built on it, runs one time-frequency distribution
 * over the imported selection into the global CurrentAnalysis, and writes its outputs.
 * RunTfCommand keeps the needed order: ParseTfOptions, CheckTfOutputs, ComputeTf, and then
 * WriteTfOutputs, which reads the analysis ComputeTf left behind. Because parsing offers unknown
 * arguments to an ExtraOption and computing and writing are separate steps, another command can
 * add its own options and reuse both. Progress and summaries go to standard error; matrices, a PGM
 * or PNG image and a CSV go to the files the options name.
 */
#include "cli/tf_command.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/import_options.h"
#include "cli/png_file.h"
#include "core/error.h"
#include "core/number_format.h"
#include "core/signal_store.h"
#include "core/time_of_day.h"
#include "timefreq/all_zero_input.h"
#include "timefreq/analysis_factory.h"
#include "timefreq/current_analysis.h"
#include "timefreq/image_fta.h"
#include "timefreq/matrix_csv.h"
#include "timefreq/palettes.h"
#include "timefreq/progress_text.h"
#include "timefreq/tf_method_name.h"

namespace vorenta::cli {
namespace {

TfMethod TfMethodNamed(std::string_view name) {
  const std::optional<TfMethod> method = FindTfMethod(name);
  if (!method) throw UsageError("unknown method '" + std::string(name) + "'");
  return *method;
}

// Rejects 0 and negative values with a message naming the option.
int PositiveInteger(std::string_view text, std::string_view option) {
  const int value = ParseInteger(text, option);
  if (value < 1) throw UsageError(std::string(option) + " must be at least 1");
  return value;
}

}  // namespace

TfOptions ParseTfOptions(std::span<const std::string_view> arguments, const ExtraOption& extra) {
  TfOptions options;
  // The method and window have defaults in TfOptions and AnalysisFields, so these flags are what
  // make both options required.
  bool haveMethod = false;
  bool haveWindow = false;
  ArgumentCursor cursor(arguments);
  while (!cursor.AtEnd()) {
    const std::string_view argument = cursor.Take();
    if (TakeImportOption(argument, cursor, options.import)) continue;
    if (argument == "--method") {
      options.method = TfMethodNamed(cursor.TakeValue(argument));
      haveMethod = true;
    } else if (argument == "--window") {
      options.fields.windowSize = ParseInteger(cursor.TakeValue(argument), argument);
      // The window is checked at once, while FFT size, order, subspace and iterations are stored
      // as given; ComputeTf prints the values ReadAnalysisParameters derives from them.
      if (options.fields.windowSize < kSmallestMovingWindow) throw UsageError(kMovingWindowTooSmallMessage);
      haveWindow = true;
    } else if (argument == "--fft") {
      options.fields.fftSize = ParseInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--order") {
      options.fields.exponents = ParseInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--subspace") {
      options.fields.signalSpace = ParseInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--iterations") {
      options.fields.iterations = ParseInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--seed") {
      // The conversion wraps modulo 2^32, so a negative seed gives a large one.
      options.seed = static_cast<std::uint32_t>(ParseInteger(cursor.TakeValue(argument), argument));
    } else if (argument == "--threads") {
      options.threads = PositiveInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--matrix") {
      options.matrixFile = cursor.TakeValue(argument);
    } else if (argument == "--frequencies") {
      options.frequencyFile = cursor.TakeValue(argument);
    } else if (argument == "--csv") {
      options.csvFile = cursor.TakeValue(argument);
    } else if (argument == "--fs") {
      // The sampling rate is used only for the CSV.
      options.samplingRate = ParseDecimal(cursor.TakeValue(argument), argument);
    } else if (argument == "--image") {
      options.imageFile = cursor.TakeValue(argument);
    } else if (argument == "--width") {
      options.width = PositiveInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--height") {
      options.height = PositiveInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--amax") {
      options.amax = ParseDecimal(cursor.TakeValue(argument), argument);
    } else if (argument == "--amin") {
      options.amin = ParseDecimal(cursor.TakeValue(argument), argument);
    } else if (argument == "--step") {
      options.step = PositiveInteger(cursor.TakeValue(argument), argument);
    } else if (argument == "--db") {
      options.dbRange = ParseDecimal(cursor.TakeValue(argument), argument);
      if (*options.dbRange <= 0) throw UsageError("--db must be above 0");
    } else if (argument == "--palette") {
      options.palette = cursor.TakeValue(argument);
      // A name is checked here, at parse time, so WriteImage can dereference FindPalette without a
      // null check.
      if (FindPalette(options.palette) == nullptr) throw UsageError("unknown palette '" + options.palette + "'");
    } else if (extra && extra(argument, cursor)) {
      continue;
    } else {
      throw UsageError("unexpected argument '" + std::string(argument) + "'");
    }
  }
  if (options.import.dataFile.empty()) throw UsageError("no data file");
  if (!haveMethod) throw UsageError("no --method");
  if (!haveWindow) throw UsageError("no --window");
  return options;
}

namespace {

// Progress on standard error, rewritten in place like the tab's readout.
class ProgressOnStandardError : public RunCallback {
 public:
  // Every whole percent: finer steps only flood a log.
  RunAnswer OnWindowProgress(const WindowProgress& progress) override {
    // Progress is in permille, so multiples of 10 are whole percents. '\r' rewrites the same line,
    // and the trailing spaces blank out what is left of a longer earlier text.
    if (progress.Permille % 10 == 0) {
      std::cerr << '\r' << ProgressText(progress.Permille, progress.Elapsed, progress.Remaining) << "   "
                << std::flush;
    }
    // The run is never stopped from here.
    return RunAnswer::kContinue;
  }
};

// Rows of `matrix` (lowest frequency first), one line each, columns tab-separated.
bool WriteMatrix(const std::string& path, const FTA& analysis, const TfMatrix& matrix) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // Rows stop as soon as the stream fails; the failure is reported once after the flush.
  for (int r = 0; r < analysis.Rows && file; ++r) {
    for (int c = 0; c < analysis.Columns; ++c) {
      if (c > 0) file << '\t';
      file << FormatCGeneral(matrix(r, c), 10);
    }
    file << '\n';
  }
  file.flush();
  if (!file) std::cerr << "cannot write " << path << '\n';
  return static_cast<bool>(file);
}

// Only the text is lowered, so the suffix must be given in lower case: "OUT.PNG" matches ".png",
// but ".PNG" would never match.
bool EndsWith(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

// The mapping of "AutoColor": the run's own range, or [-range, 0] dB.
GreyMapping ImageMapping(const TfOptions& options, const FTA& analysis) {
  // By default the grey scale spans the run's own value range. With --db it spans the range in dB
  // below the largest magnitude, and --amax/--amin then override either end.
  GreyMapping grey = options.dbRange ? GreyMapping::InDecibels(*options.dbRange, LargestMagnitude(analysis))
                                     : GreyMapping{analysis.ValueMax, analysis.ValueMin};
  if (options.amax) grey.Amax = *options.amax;
  if (options.amin) grey.Amin = *options.amin;
  return grey;
}

bool WriteImage(const TfOptions& options, const FTA& analysis) {
  Scale cells;
  cells.SetWidth(options.width);
  cells.SetHeight(options.height);
  // Cell coordinates are matrix indices, columns across and rows up. The frequencies scale is the
  // same layout with its vertical range in frequency units, and only the point renderer uses it.
  cells.SetRanges(0, 0, analysis.Columns - 1, analysis.Rows - 1);
  Scale frequencies = cells;
  frequencies.SetYRange(analysis.FreqMin, analysis.FreqMax);
  const GreyMapping grey = ImageMapping(options, analysis);
  ImageFTA image;
  // Component layouts are drawn as separate points; every other layout fills the image densely
  // from the matrix.
  if (LayoutOfMethod(options.method) == ResultLayout::kComponents) {
    RenderPoints(analysis, cells, frequencies, grey, image);
  } else {
    RenderDense(analysis, cells, grey, image);
  }
  if (EndsWith(options.imageFile, ".png")) {
    const bool written = WritePng(options.imageFile, image, *FindPalette(options.palette));
    if (!written) std::cerr << "cannot write " << options.imageFile << '\n';
    return written;
  }
  // Any other name gets a binary PGM: header "P5", width, height and 255, then one byte per pixel,
  // row by row. The palette is not used here; CheckTfOutputs allows only Grey for this case.
  std::ofstream file(options.imageFile, std::ios::binary | std::ios::trunc);
  file << "P5\n" << image.Width() << ' ' << image.Height() << "\n255\n";
  for (int row = 0; row < image.Height(); ++row)
    file.write(reinterpret_cast<const char*>(image[row]), image.Width());
  file.flush();
  if (!file) std::cerr << "cannot write " << options.imageFile << '\n';
  return static_cast<bool>(file);
}

}  // namespace

bool ComputeTf(const TfOptions& options) {
  SeedRandom(options.seed);
  if (!ImportAndSelect(options.import)) return false;

  const AnalysisParameters parameters = ReadAnalysisParameters(options.method, options.fields);
  std::cerr << "method\t" << TfMethodName(options.method) << '\n'
            << "window\t" << parameters.windowSize << '\n'
            << "fft size\t" << parameters.shown.fftSize << '\n'
            << "upper field used\t" << parameters.shown.exponents << '\n';
  // The selection is copied into the analysis range before the all-zero check and before the
  // analysis is created.
  CopySelectionToAnalysisRange();
  RefuseAllZeroInput(SignalStore, options.method, parameters.windowSize);
  // Stored in the global so that WriteTfOutputs and commands built on "tf" can read the run after
  // this function returns.
  CurrentAnalysis = CreateAnalysis(parameters);
  FTA& analysis = *CurrentAnalysis;
  ProgressOnStandardError progress;
  analysis.Callback = &progress;
  analysis.Threads = options.threads;
  analysis.RunWindows(SignalStore, parameters.windowSize, options.step);
  // A final 100% line, ended with '\n' this time so the next output starts on a fresh line after
  // the in-place progress.
  std::cerr << '\r' << ProgressText(1000, CurrentTime() - analysis.StartTime, 0.0) << "   \n"
            << "matrix\t" << analysis.Rows << " rows\t" << analysis.Columns << " columns\n"
            << "value range\t" << FormatCGeneral(analysis.ValueMin, 10) << '\t'
            << FormatCGeneral(analysis.ValueMax, 10) << '\n';
  // Zero columns means no window was computed; outputs are not written.
  if (analysis.Columns == 0) {
    std::cerr << "nothing computed: the selection is empty\n";
    return false;
  }
  return true;
}

void CheckTfOutputs(const TfOptions& options) {
  // Palettes are compared by the entry FindPalette returns, so any name that finds the Grey entry
  // is allowed with a .pgm image.
  if (!options.imageFile.empty() && FindPalette(options.palette) != FindPalette("Grey") && !EndsWith(options.imageFile, ".png"))
    throw UsageError("--palette needs a .png image");
}

bool WriteTfOutputs(const TfOptions& options, const FTA& analysis) {
  bool written = true;
  // The writer is called before "&& written", so a failed output does not stop the later ones from
  // being tried.
  if (!options.matrixFile.empty()) written = WriteMatrix(options.matrixFile, analysis, analysis.PowerMatrix) && written;
  if (!options.frequencyFile.empty())
    written = WriteMatrix(options.frequencyFile, analysis, analysis.FrequencyMatrix) && written;
  if (!options.imageFile.empty()) written = WriteImage(options, analysis) && written;
  // Last: its failure is an exception with the program's message.
  if (!options.csvFile.empty())
    SaveResultCsv(options.csvFile, analysis, LayoutOfMethod(options.method), WholeResult(analysis),
                  options.samplingRate);
  return written;
}

int RunTfCommand(std::span<const std::string_view> arguments) {
  // No extra options: every argument not known to "tf" is refused.
  const TfOptions options = ParseTfOptions(arguments);
  CheckTfOutputs(options);
  if (!ComputeTf(options)) return kExitRefused;
  return WriteTfOutputs(options, *CurrentAnalysis) ? kExitSuccess : kExitRefused;
}

}  // namespace vorenta::cli
