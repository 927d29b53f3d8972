/*
 * Checks that SaveResultCsv writes a time-frequency result in one of two layouts and that the file
 * reads back exactly. The grid layout has a header of window centre samples, a first column of row
 * frequencies (plus a frequency*Fs column for a usable rate other than one) and one power cell per
 * row and window. The components layout writes one line per present component of each shown
 * window. Results come from one shared Fourier run or from FixedFTA matrices filled by hand, with
 * ranges from WholeResult or VisibleResult, and failed saves must throw VorentaError.
 */
#include "timefreq/matrix_csv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.h"
#include "timefreq/analysis_parameters.h"
#include "timefreq/fourier_fta.h"
#include "tests/core/temp_folder.h"
#include "tf_test_support.h"

namespace vorenta {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Lines split at "\n", cells at ",".
Table ReadCsv(const std::string& path) {
  // Binary mode keeps every byte, so a carriage return before a line feed would stay in the last
  // cell and fail the exact comparisons below.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  Table table;
  std::istringstream lines(text.str());
  std::string line;
  // getline drops each line feed and yields no empty line after the final one, so a file ending in
  // "\n" gives exactly one row per written line.
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) cells.push_back(cell);
    table.push_back(cells);
  }
  return table;
}

// The exact double a cell holds; NaN when it is not a whole number.
double Number(const std::string& cell) {
  double value = std::numeric_limits<double>::quiet_NaN();
  // from_chars ignores the locale and rejects leading whitespace and "+", and a partial parse such
  // as "1x" fails the end check below; NaN then equals nothing, so any such cell fails its
  // EXPECT_EQ.
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  return error == std::errc{} && end == cell.data() + cell.size() ? value : std::numeric_limits<double>::quiet_NaN();
}

class MatrixCsvTest : public testing::TempFolderTest {
 protected:
  // A Fourier run, FFT size 16, window 16, over samples 5 .. 34 of a two-tone
  // signal: 16 rows, 30 windows centred on samples 5 .. 34.
  static const FourierFTA& Fourier() {
    // A function-local static is built once on first use, so every test shares this run and must
    // only read it.
    static const std::unique_ptr<FourierFTA> fourier = [] {
      auto f = std::make_unique<FourierFTA>(16);
      AnalyticSignalClass signal = testing::MakeSignal(
          40, [](int k) { return std::polar(1.0, 0.7 * k) + std::polar(0.3, -2.0 * k + 0.4); });
      // RangeStart 5 and RangeEnd 34 are both included, giving 34 - 5 + 1 = 30 windows whose
      // centres 5 .. 34 become the grid header.
      signal.RangeStart = 5;
      signal.RangeEnd = 34;
      f->RunWindows(signal, 16, 1);
      return f;
    }();
    return *fourier;
  }
};

TEST_F(MatrixCsvTest, AGridResultReadBackEqualsTheMatricesWithTheCentreSamplesAndBinFrequencies) {
  const FourierFTA& fourier = Fourier();
  ASSERT_EQ(fourier.Rows, 16);
  ASSERT_EQ(fourier.Columns, 30);
  const std::string path = PathOf("whole.csv");
  SaveResultCsv(path, fourier, ResultLayout::kGrid, WholeResult(fourier), 1.0);
  const Table table = ReadCsv(path);
  ASSERT_EQ(table.size(), 17u);
  ASSERT_EQ(table[0].size(), 31u);
  EXPECT_EQ(table[0][0], "frequency");
  for (int c = 0; c < 30; ++c) EXPECT_EQ(table[0][c + 1], std::to_string(5 + c)) << c;
  for (int r = 0; r < 16; ++r) {
    ASSERT_EQ(table[r + 1].size(), 31u) << r;
    // Dividing by 16 keeps every expected frequency a dyadic fraction, exact in a double, so exact
    // equality with the parsed cell holds; r = 15 gives 0.4375.
    EXPECT_EQ(Number(table[r + 1][0]), (r - 8) / 16.0) << r;  // row 0 is -0.5, rows ascend by 1/16
    for (int c = 0; c < 30; ++c) EXPECT_EQ(Number(table[r + 1][c + 1]), fourier.PowerMatrix(r, c)) << r << ' ' << c;
  }
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(MatrixCsvTest, ARateOtherThanOneAddsTheFrequencyTimesFsAndTooSmallARateCountsAsOne) {
  const FourierFTA& fourier = Fourier();
  SaveResultCsv(PathOf("fs.csv"), fourier, ResultLayout::kGrid, WholeResult(fourier), 1000.0);
  const Table table = ReadCsv(PathOf("fs.csv"));
  EXPECT_EQ(table[0][1], "frequency*Fs");
  EXPECT_EQ(table[0][2], "5");
  // The extra column holds frequency times the rate: row 0 gives -0.5 * 1000 = -500, row 8 gives
  // 0.
  for (int r = 0; r < 16; ++r) EXPECT_EQ(Number(table[r + 1][1]), (r - 8) / 16.0 * 1000) << r;
  EXPECT_EQ(Number(table[1][2]), fourier.PowerMatrix(0, 0));
  // Zero, a rate too small to use, a negative rate and NaN each act as a rate of one: no
  // frequency*Fs column, so header cell 1 is the first centre sample again; one file is
  // overwritten on each pass.
  for (const double rate : {0.0, 1e-21, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
    SaveResultCsv(PathOf("one.csv"), fourier, ResultLayout::kGrid, WholeResult(fourier), rate);
    EXPECT_EQ(ReadCsv(PathOf("one.csv"))[0][1], "5") << rate;
  }
}

TEST_F(MatrixCsvTest, TheVisiblePartIsTheCellsInsideTheImagesRanges) {
  const FourierFTA& fourier = Fourier();
  Scale cells;
  cells.SetRanges(10.5, 3, 20.2, 7.9);  // windows 11 .. 20, rows 3 .. 7
  Scale frequencies;
  frequencies.SetRanges(10.5, -0.3, 20.2, 0.1);
  // The column and row limits come from the cells scale, while the frequency limits are copied as
  // given from the frequencies scale.
  const ResultRange visible = VisibleResult(fourier, cells, frequencies);
  EXPECT_EQ(visible.firstColumn, 11);
  EXPECT_EQ(visible.lastColumn, 20);
  EXPECT_EQ(visible.firstRow, 3);
  EXPECT_EQ(visible.lastRow, 7);
  EXPECT_EQ(visible.lowestFrequency, -0.3);
  EXPECT_EQ(visible.highestFrequency, 0.1);
  SaveResultCsv(PathOf("visible.csv"), fourier, ResultLayout::kGrid, visible, 1.0);
  const Table table = ReadCsv(PathOf("visible.csv"));
  ASSERT_EQ(table.size(), 6u);
  ASSERT_EQ(table[0].size(), 11u);
  EXPECT_EQ(table[0][1], "16");  // window 11 is centred on sample 5 + 11
  for (int r = 3; r <= 7; ++r) {
    EXPECT_EQ(Number(table[r - 2][0]), (r - 8) / 16.0);
    // Row r sits on table line r - 2 and window c in table column c - 10, so row 3, window 11 is
    // cell [1][1].
    for (int c = 11; c <= 20; ++c) EXPECT_EQ(Number(table[r - 2][c - 10]), fourier.PowerMatrix(r, c));
  }
  // A view beyond the result is limited to it.
  cells.SetRanges(-40, -3, 100, 50);
  // The oversized view is clamped to windows 0 .. 29 and rows 0 .. 15, the whole result.
  const ResultRange all = VisibleResult(fourier, cells, frequencies);
  EXPECT_EQ(all.firstColumn, 0);
  EXPECT_EQ(all.lastColumn, 29);
  EXPECT_EQ(all.firstRow, 0);
  EXPECT_EQ(all.lastRow, 15);
}

// Components of three windows centred on samples 100, 102, 104 (step 2),
// three rows each, lacking components marked -123.
void FillThreeWindowsOfComponents(testing::FixedFTA& fit) {
  fit.FirstSample = 100;
  fit.Step = 2;
  // Indexed [component row][window]: window 0 has all three components, window 1 only component 1,
  // window 2 components 0 and 1.
  const double frequency[3][3] = {{-0.25, -123, 0.1}, {0.0, 0.0, 0.2}, {0.3, -123, -123}};
  const double value[3][3] = {{1.0, 0.0, 0.5}, {-0.0, 1.0, 1.0}, {0.123456789012345678, 0.0, 0.0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      fit.FrequencyMatrix(r, c) = frequency[r][c];
      fit.PowerMatrix(r, c) = value[r][c];
    }
}

TEST_F(MatrixCsvTest, ComponentResultsWriteOneLinePerPresentComponentOfEachWindow) {
  testing::FixedFTA fit(3, 3);
  FillThreeWindowsOfComponents(fit);
  // Rate 2 adds the frequency*Fs column, e.g. -0.25 * 2 = -0.5; lines go by window, then
  // component, skipping -123 entries but keeping the indices of the rest, so sample 102 lists only
  // component 1.
  SaveResultCsv(PathOf("components.csv"), fit, ResultLayout::kComponents, WholeResult(fit), 2.0);
  const Table expected = {{"sample", "component", "frequency", "frequency*Fs", "amplitude"},
                          {"100", "0", "-0.25", "-0.5", "1"},
                          {"100", "1", "0", "0", "0"},  // -0 written as 0
                          {"100", "2", "0.3", "0.6", "0.12345678901234568"},
                          {"102", "1", "0", "0", "1"},
                          {"104", "0", "0.1", "0.2", "0.5"},
                          {"104", "1", "0.2", "0.4", "1"}};
  EXPECT_EQ(ReadCsv(PathOf("components.csv")), expected);
  EXPECT_EQ(Number("0.12345678901234568"), 0.123456789012345678);  // the shortest digits read back exactly
}

TEST_F(MatrixCsvTest, TheVisibleComponentsAreThoseInsideTheFrequencyRangeOfTheShownWindows) {
  testing::FixedFTA fit(3, 3);
  FillThreeWindowsOfComponents(fit);
  ResultRange range = WholeResult(fit);
  range.firstColumn = 0;
  range.lastColumn = 1;
  // With the band -0.1 .. 0.3, window 0 loses its -0.25 component but keeps 0.3, so the upper
  // bound is inclusive; window 2 is cut by the column range.
  range.lowestFrequency = -0.1;
  range.highestFrequency = 0.3;
  SaveResultCsv(PathOf("band.csv"), fit, ResultLayout::kComponents, range, 1.0);
  const Table expected = {{"sample", "component", "frequency", "amplitude"},
                          {"100", "1", "0", "0"},
                          {"100", "2", "0.3", "0.12345678901234568"},
                          {"102", "1", "0", "1"}};
  EXPECT_EQ(ReadCsv(PathOf("band.csv")), expected);
  EXPECT_EQ(LayoutOfMethod(TfMethod::kSymplex), ResultLayout::kComponents);
  EXPECT_EQ(LayoutOfMethod(TfMethod::kWvs), ResultLayout::kComponents);
  EXPECT_EQ(LayoutOfMethod(TfMethod::kMusic), ResultLayout::kGrid);
}

TEST_F(MatrixCsvTest, RowFrequenciesComeFromAWindowThatWroteThem) {
  // Window 0 failed before writing its frequencies: they are zeros.
  testing::FixedFTA grid(2, 3);
  // Only windows 1 and 2 set row frequencies; window 0 keeps zeros, yet the first column must read
  // -0.25 and 0.25.
  for (int c = 1; c < 3; ++c) {
    grid.FrequencyMatrix(0, c) = -0.25;
    grid.FrequencyMatrix(1, c) = 0.25;
  }
  SaveResultCsv(PathOf("grid.csv"), grid, ResultLayout::kGrid, WholeResult(grid), 1.0);
  const Table table = ReadCsv(PathOf("grid.csv"));
  EXPECT_EQ(table[1][0], "-0.25");
  EXPECT_EQ(table[2][0], "0.25");
}

TEST_F(MatrixCsvTest, AValueThatIsNotANumberAbortsTheSaveAndKeepsTheOldFile) {
  testing::FixedFTA grid(2, 3);
  grid.PowerMatrix(1, 2) = std::numeric_limits<double>::quiet_NaN();
  const std::string path = PathOf("kept.csv");
  // The temporary stream writes "old" and closes at the end of this statement, before the save.
  std::ofstream(path) << "old\n";
  try {
    SaveResultCsv(path, grid, ResultLayout::kGrid, WholeResult(grid), 1.0);
    FAIL() << "wrote a NaN";
  } catch (const VorentaError& error) {
    EXPECT_STREQ(error.what(), "Save matrix: the value of row 1, window 2 is not a number");
  }
  EXPECT_EQ(ReadCsv(path), Table{{"old"}});
  EXPECT_EQ(FilesInFolder(), 1u);
  grid.PowerMatrix(1, 2) = 0.0;
  // An infinite frequency is rejected with the same "not a number" wording as NaN.
  grid.FrequencyMatrix(0, 1) = std::numeric_limits<double>::infinity();
  try {
    SaveResultCsv(path, grid, ResultLayout::kGrid, WholeResult(grid), 1.0);
    FAIL() << "wrote an infinite frequency";
  } catch (const VorentaError& error) {
    EXPECT_STREQ(error.what(), "Save matrix: the frequency of row 0, window 1 is not a number");
  }
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(MatrixCsvTest, ARunWithoutWindowsHasNothingToSave) {
  FourierFTA empty(16);
  try {
    // A FourierFTA that never ran has no windows, so the save throws and no file appears.
    SaveResultCsv(PathOf("none.csv"), empty, ResultLayout::kGrid, WholeResult(empty), 1.0);
    FAIL() << "saved an empty result";
  } catch (const VorentaError& error) {
    EXPECT_STREQ(error.what(), kNoResultToSaveMessage);
  }
  EXPECT_EQ(FilesInFolder(), 0u);
}

TEST_F(MatrixCsvTest, AFileThatCannotBeCreatedIsReportedWithItsName) {
  const std::string path = PathOf("missing/out.csv");
  try {
    SaveResultCsv(path, Fourier(), ResultLayout::kGrid, WholeResult(Fourier()), 1.0);
    FAIL() << "wrote into a missing folder";
  } catch (const VorentaError& error) {
    EXPECT_NE(std::string(error.what()).find("\"" + path + "\""), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace vorenta
