#pragma once
// "vorenta-cli tf": import a data file as the UI does, run one
// time-frequency distribution over the selection, write its matrices and
// optionally its grey image.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/import_options.h"
#include "timefreq/analysis_parameters.h"
#include "timefreq/fta.h"

namespace vorenta::cli {

// The options of "tf", which "ridge" shares.
struct TfOptions {
  ImportOptions import;
  TfMethod method = TfMethod::kFourier;
  AnalysisFields fields;
  std::optional<std::uint32_t> seed;
  int threads = 0;  // 0: the run's default
  int step = 1;     // samples between the centres of neighbouring windows
  std::string matrixFile;
  std::string frequencyFile;
  std::string imageFile;
  std::string csvFile;
  double samplingRate = 1.0;
  int width = 800;
  int height = 600;
  std::optional<double> amax;
  std::optional<double> amin;
  std::optional<double> dbRange;  // the image in dB over [-range, 0]
  std::string palette = "Grey";
};

// Takes an option of a command built on "tf" (the argument and the cursor
// after it); false when the argument is not one of its options.
using ExtraOption = std::function<bool(std::string_view argument, ArgumentCursor& cursor)>;

// Parses the arguments of "tf", offering every argument "tf" does not know
// to `extra` first. Throws UsageError.
TfOptions ParseTfOptions(std::span<const std::string_view> arguments, const ExtraOption& extra = {});

// Imports, selects and runs the distribution into CurrentAnalysis, reporting
// on standard error. False (after saying why) when nothing was computed.
bool ComputeTf(const TfOptions& options);

// Refuses output options that do not go together (a palette for a grey
// .pgm image). Throws UsageError.
void CheckTfOutputs(const TfOptions& options);

// Writes the files the options name from the computed run: matrices, image
// and CSV. False when one could not be written (after saying so); the CSV
// throws VorentaError with the program's message.
bool WriteTfOutputs(const TfOptions& options, const FTA& analysis);

// The arguments after "tf". Returns the exit code; throws UsageError for
// wrong arguments.
int RunTfCommand(std::span<const std::string_view> arguments);

}  // namespace vorenta::cli
