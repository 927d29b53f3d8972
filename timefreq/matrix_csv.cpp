/*
 * Writes a time-frequency result as CSV text. SaveResultCsv rejects a run with no windows, turns
 * an unusable sampling rate into 1 and limits the requested range to the matrices. It then has
 * CsvWriter write the grid or the component layout and commit the file. CsvWriter builds each line
 * in line_, formats numbers with FormatRoundTrip and hands each finished line to the ReplacingFile
 * in EndLine. A cell that is NaN or infinite throws from Checked before Commit is reached.
 */
#include "timefreq/matrix_csv.h"

#include <algorithm>
#include <cmath>

#include "core/error.h"
#include "core/number_format.h"
#include "core/replacing_file.h"
#include "timefreq/analysis_parameters.h"

namespace vorenta {
namespace {

// A rate below this is replaced by 1 in SaveResultCsv, which also drops the frequency*Fs column.
constexpr double kSmallestSamplingRate = 1e-20;

void AppendNumber(std::string& line, double value) { line += FormatRoundTrip(value); }

class CsvWriter {
 public:
  CsvWriter(const std::string& fileName, const FTA& analysis, double samplingRate)
      : file_(fileName), analysis_(analysis), samplingRate_(samplingRate) {}

  // The header names each window by its centre sample. Each row's frequency comes from the single
  // column RowFrequencyColumn picks, because a grid row has one frequency in every window. When
  // lastColumn < firstColumn, only the frequency columns are written.
  void WriteGrid(const ResultRange& range) {
    line_ = "frequency";
    if (WithRateColumn()) line_ += ",frequency*Fs";
    for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
      line_ += ',';
      line_ += std::to_string(CentreSample(c));
    }
    EndLine();
    const int source = RowFrequencyColumn();
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
      AppendFrequency(Checked(analysis_.FrequencyMatrix, "frequency", r, source));
      for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
        line_ += ',';
        AppendNumber(line_, Checked(analysis_.PowerMatrix, "value", r, c));
      }
      EndLine();
    }
  }

  void WriteComponents(const ResultRange& range) {
    line_ = "sample,component,frequency";
    if (WithRateColumn()) line_ += ",frequency*Fs";
    line_ += ",amplitude";
    EndLine();
    for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
      // Every row is scanned whatever firstRow and lastRow say; only the frequency range filters
      // components.
      for (int r = 0; r < analysis_.Rows; ++r) {
        const double frequency = analysis_.FrequencyMatrix(r, c);
        // Also passes over the markers of lacking components (-123).
        if (!(frequency >= range.lowestFrequency && frequency <= range.highestFrequency)) continue;
        // line_ is assigned here rather than appended to, because EndLine left it empty.
        line_ = std::to_string(CentreSample(c)) + ',' + std::to_string(r) + ',';
        AppendFrequency(Checked(analysis_.FrequencyMatrix, "frequency", r, c));
        line_ += ',';
        AppendNumber(line_, Checked(analysis_.PowerMatrix, "value", r, c));
        EndLine();
      }
    }
  }

  void Commit() { file_.Commit(); }

 private:
  // The exact comparison works because SaveResultCsv sets a rejected rate to exactly 1.0.
  bool WithRateColumn() const { return samplingRate_ != 1.0; }
  // The column is widened before multiplying so the product cannot overflow int. For example,
  // FirstSample 100, Step 32 and column 3 give 196.
  long long CentreSample(int column) const {
    return analysis_.FirstSample + static_cast<long long>(column) * analysis_.Step;
  }

  // The grid rows keep one frequency in every window; a window whose
  // estimator failed before writing its frequencies holds zeros, so the
  // frequencies come from the first window that has any.
  int RowFrequencyColumn() const {
    // Returns 0 when every frequency is zero, so the row frequencies are then all 0.
    for (int c = 0; c < analysis_.Columns; ++c)
      for (int r = 0; r < analysis_.Rows; ++r)
        if (analysis_.FrequencyMatrix(r, c) != 0.0) return c;
    return 0;
  }

  double Checked(const TfMatrix& matrix, const char* what, int row, int column) const {
    const double value = matrix(row, column);
    if (!std::isfinite(value))
      throw VorentaError(std::string("Save matrix: the ") + what + " of row " + std::to_string(row) + ", window " +
                         std::to_string(column) + " is not a number");
    return value;
  }

  void AppendFrequency(double frequency) {
    AppendNumber(line_, frequency);
    if (WithRateColumn()) {
      line_ += ',';
      AppendNumber(line_, frequency * samplingRate_);
    }
  }

  // Every line goes to the file as soon as it ends, so line_ never holds more than one line.
  void EndLine() {
    line_ += '\n';
    file_.Write(line_);
    line_.clear();
  }

  ReplacingFile file_;
  const FTA& analysis_;
  double samplingRate_;
  std::string line_;
};

}  // namespace

ResultLayout LayoutOfMethod(TfMethod method) {
  return method == TfMethod::kSymplex || method == TfMethod::kWvs ? ResultLayout::kComponents : ResultLayout::kGrid;
}

// With no columns or rows, the last indices are -1 and the range is empty.
ResultRange WholeResult(const FTA& analysis) { return {0, analysis.Columns - 1, 0, analysis.Rows - 1, -0.5, 0.5}; }

// The first index rounds up and the last rounds down, each clamped to -1 .. 2e9 so the int cast
// stays in range. For example, XMin 2.3 and XMax 7.8 give columns 3 .. 7, then limited to 0 ..
// Columns-1.
ResultRange VisibleResult(const FTA& analysis, const Scale& cellMap, const Scale& tfMap) {
  // Cells whose own position lies inside the ranges, limited to the result.
  const auto first = [](double low) { return static_cast<int>(std::clamp(std::ceil(low), -1.0, 2e9)); };
  const auto last = [](double high) { return static_cast<int>(std::clamp(std::floor(high), -1.0, 2e9)); };
  ResultRange range;
  range.firstColumn = std::max(first(cellMap.XMin()), 0);
  range.lastColumn = std::min(last(cellMap.XMax()), analysis.Columns - 1);
  range.firstRow = std::max(first(cellMap.YMin()), 0);
  range.lastRow = std::min(last(cellMap.YMax()), analysis.Rows - 1);
  range.lowestFrequency = tfMap.YMin();
  range.highestFrequency = tfMap.YMax();
  return range;
}

void SaveResultCsv(const std::string& fileName, const FTA& analysis, ResultLayout layout, const ResultRange& range,
                   double samplingRate) {
  // A run that has windows has both matrices of its shape.
  if (analysis.Columns < 1 || analysis.Rows < 1) throw VorentaError(kNoResultToSaveMessage);
  // The negated comparison also catches NaN, which fails every comparison; isfinite catches
  // infinity.
  if (!(samplingRate >= kSmallestSamplingRate) || !std::isfinite(samplingRate)) samplingRate = 1.0;
  ResultRange limited = range;
  // For example, columns -5 .. 1000 on a 10-column run become 0 .. 9.
  limited.firstColumn = std::max(range.firstColumn, 0);
  limited.lastColumn = std::min(range.lastColumn, analysis.Columns - 1);
  limited.firstRow = std::max(range.firstRow, 0);
  limited.lastRow = std::min(range.lastRow, analysis.Rows - 1);
  CsvWriter writer(fileName, analysis, samplingRate);
  if (layout == ResultLayout::kComponents) {
    writer.WriteComponents(limited);
  } else {
    writer.WriteGrid(limited);
  }
  // Reached only when every line was written; an exception before it skips the commit.
  writer.Commit();
}

}  // namespace vorenta
