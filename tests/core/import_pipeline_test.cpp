/*
 * Drives ImportDataFile on temporary files, with a callback in place of the settings dialog that
 * records the request it is shown and returns a chosen answer. A load is checked through the
 * global store it fills: both channels, the time base, signal length, selection and crop ranges,
 * and the decimation, DC and transform settings. Refusals, cancels and throws are checked against
 * a previously loaded signal that must survive untouched. The column check CheckRequestedColumns
 * is also tested on its own.
 */
#include "core/import_pipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/signal_store.h"
#include "tests/core/import_test_support.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

// Copies the values out so a whole channel compares against a vector literal in one expectation.
std::vector<double> ValuesOf(const SignalClass& channel) { return {channel.Values().begin(), channel.Values().end()}; }
std::vector<double> ValuesOf(const TimeClass& base) { return {base.Values().begin(), base.Values().end()}; }

// Arguments follow the answer's field order, and column 0 chooses no column. The defaults mean no
// decimation, no DC removal and no transform.
ImportSettingsAnswer Answer(bool accepted, std::int16_t column1, std::int16_t column2, std::uint16_t decimation = 1,
                            bool removeDc = false, bool analytic = false) {
  return {accepted, column1, column2, decimation, removeDc, analytic};
}

// Imports `content` answering the settings step with `answer`; the request
// seen is kept.
class ImportPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSignalStore(); }
  void TearDown() override { ResetSignalStore(); }

  ImportResult Import(const std::string& content, const ImportSettingsAnswer& answer) {
    // Kept in a member so the file outlives the import; the next Import call replaces it and so
    // removes it.
    file_ = std::make_unique<testing::TemporaryDataFile>(content);
    return ImportDataFile(file_->Path(), [this, answer](const ImportSettingsRequest& request) {
      request_ = request;
      ++settingsCalls_;
      return answer;
    });
  }

  // A known previous signal, ranges and settings, to check refusals against.
  void LoadPrevious() {
    ASSERT_TRUE(Import("1\n2\n3\n4\n5\n", Answer(true, 1, 0, 1, false)).loaded);
    // Selecting rows 1 to 3 and cropping keeps all five samples but sets both the crop and the
    // selection to 1..3, which ExpectPreviousUntouched checks.
    Select(1, 3);
    ASSERT_TRUE(Crop());
    // Known settings are set after the load so that a refused import which changes them is caught.
    Decimation = 2;
    RemoveDcOffset = false;
    AnalyticTransform = true;
    settingsCalls_ = 0;
  }

  void ExpectPreviousUntouched() {
    EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ValuesOf(TimeBase), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(SignalLength, 5u);
    EXPECT_EQ(CropStart, 1);
    EXPECT_EQ(CropEnd, 3);
    EXPECT_EQ(SelectionStart, 1);
    EXPECT_EQ(SelectionEnd, 3);
    EXPECT_EQ(Decimation, 2);
    EXPECT_FALSE(RemoveDcOffset);
    EXPECT_TRUE(AnalyticTransform);
    EXPECT_TRUE(Channel1Present);
    EXPECT_FALSE(Channel2Present);
  }

  std::unique_ptr<testing::TemporaryDataFile> file_;
  ImportSettingsRequest request_;
  int settingsCalls_ = 0;
};

TEST_F(ImportPipelineTest, HeaderFileWithChosenSecondColumn) {
  Decimation = 4;  // shown in the dialog, replaced by its answer
  // Semicolons separate the fields, so "1,5" is read with a decimal comma as 1.5. The header line
  // t;x is not a data row.
  const ImportResult result = Import("t;x\n0;1,5\n1;2,5\n2;3", Answer(true, 2, 0));
  EXPECT_EQ(request_.caption, "Структура файла data.txt и доп. параметры");
  EXPECT_EQ(request_.filePath, file_->Path());
  // Two columns are counted, with column 1 proposed for the first channel and none for the second.
  EXPECT_EQ(request_.columnCount, 2);
  EXPECT_EQ(request_.proposedColumn1, 1);
  EXPECT_EQ(request_.proposedColumn2, 0);
  EXPECT_TRUE(request_.selectorsEnabled);
  EXPECT_EQ(request_.decimation, 4);
  EXPECT_TRUE(request_.removeDcOffset);
  EXPECT_FALSE(request_.analyticTransform);

  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(result.windowCaption, file_->Path());
  EXPECT_TRUE(result.channel1Present);
  EXPECT_FALSE(result.channel2Present);
  // The time base is the row index 0, 1, 2 with step 1, so the sampling frequency is 1.
  EXPECT_EQ(result.samplingFrequency, 1.0);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{1.5, 2.5, 3}));
  EXPECT_EQ(ValuesOf(Channel2), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(ValuesOf(TimeBase), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(TimeBase.TimeStep(), 1.0);
  EXPECT_EQ(SignalLength, 3u);
  EXPECT_EQ(SelectionStart, 0);
  EXPECT_EQ(SelectionEnd, 2);
  EXPECT_EQ(CropStart, 0);
  EXPECT_EQ(CropEnd, 2);
  EXPECT_EQ(SignalStore.RangeStart, 0);
  EXPECT_EQ(SignalStore.RangeEnd, -1);
  EXPECT_EQ(Decimation, 1);
  EXPECT_FALSE(RemoveDcOffset);
  EXPECT_TRUE(Channel1Present);
  EXPECT_FALSE(Channel2Present);
}

TEST_F(ImportPipelineTest, CrLfFileLoadsLikeLfFile) {
  ASSERT_TRUE(Import("t;x\r\n0;1,5\r\n1;2,5\r\n2;3\r\n", Answer(true, 2, 0)).loaded);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{1.5, 2.5, 3}));
}

struct ColumnCase {
  const char* name;
  ImportSettingsAnswer answer;
  std::vector<double> channel1, channel2;
  bool present1, present2;
};

void PrintTo(const ColumnCase& c, std::ostream* out) { *out << c.name; }

class ImportColumnTest : public ImportPipelineTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ImportColumnTest, ChannelsFollowTheChosenColumns) {
  const ColumnCase& c = GetParam();
  const ImportResult result = Import("1 10 100\n2 20 200\n3 30 300\n", c.answer);
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(ValuesOf(Channel1), c.channel1);
  EXPECT_EQ(ValuesOf(Channel2), c.channel2);
  EXPECT_EQ(result.channel1Present, c.present1);
  EXPECT_EQ(result.channel2Present, c.present2);
  EXPECT_EQ(Channel1Present, c.present1);
  EXPECT_EQ(Channel2Present, c.present2);
}

// Column numbers start at 1 and 0 chooses none. A channel without a column is absent and holds one
// zero per row. A column past the file's three leaves channel 1 absent while channel 2 still loads
// column 3.
INSTANTIATE_TEST_SUITE_P(
    Answers, ImportColumnTest,
    ::testing::Values(
        ColumnCase{"Both", Answer(true, 3, 2), {100, 200, 300}, {10, 20, 30}, true, true},
        ColumnCase{"SecondOnly", Answer(true, 0, 2), {0, 0, 0}, {10, 20, 30}, false, true},
        ColumnCase{"FirstOnly", Answer(true, 2, 0), {10, 20, 30}, {0, 0, 0}, true, false},
        // The second channel may not take the first channel's column.
        ColumnCase{"SameColumnTwice", Answer(true, 2, 2), {10, 20, 30}, {0, 0, 0}, true, false},
        ColumnCase{"ColumnBeyondFile", Answer(true, 9, 3), {0, 0, 0}, {100, 200, 300}, false, true}),
                         test::PrintedCaseName{});

// Cancel abandons the import silently for every file: the previous signal,
// its ranges and the settings stay, whatever the dialog's fields held.
TEST_F(ImportPipelineTest, CancelAbandonsTheImportForOneAndSeveralColumns) {
  // The first file has one column, whose dialog has no column selectors; the second has three
  // columns.
  for (const char* content : {"5\n7\n9\n", "1 10 100\n2 20 200\n3 30 300\n"}) {
    SCOPED_TRACE(content);
    LoadPrevious();
    testing::RecordedMessages messages;
    // Decimation and DC removal differ from the previous settings, so applying them despite Cancel
    // would show.
    const ImportResult result = Import(content, Answer(false, 2, 3, 1, true, true));
    // The dialog is still asked once, and Cancel then ends the import without a message.
    EXPECT_EQ(settingsCalls_, 1);
    EXPECT_FALSE(result.loaded);
    EXPECT_TRUE(messages.All().empty());
    ExpectPreviousUntouched();
  }
}

TEST_F(ImportPipelineTest, OkForOneColumnFileLoadsColumnOneWithTheDialogOptions) {
  // Column 0 in the answer still loads the single column, which has no selectors to choose with.
  // Its mean of 7 is removed, giving -2, 0, 2.
  const ImportResult result = Import("5\n7\n9\n", Answer(true, 0, 1, 1, true, false));
  EXPECT_FALSE(request_.selectorsEnabled);
  EXPECT_EQ(request_.proposedColumn1, 1);
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{-2, 0, 2}));
  EXPECT_TRUE(RemoveDcOffset);
}

TEST_F(ImportPipelineTest, DecimationAveragesBlocksAndDropsRemainder) {
  std::string content;
  // The rows are i*i and -i for i from 0 to 9.
  for (int i = 0; i < 10; ++i) content += std::to_string(i * i) + ";" + std::to_string(-i) + "\n";
  const ImportResult result = Import(content, Answer(true, 1, 2, 3));
  ASSERT_TRUE(result.loaded);
  // Blocks of three are averaged: (0+1+4)/3, (9+16+25)/3 and (36+49+64)/3, and the tenth row, 81,
  // is dropped. Each time is its block's mean row index (1, 4, 7), so the step is 3 and the
  // frequency is 1/3.
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{5.0 / 3, 50.0 / 3, 149.0 / 3}));
  EXPECT_EQ(ValuesOf(Channel2), (std::vector<double>{-1, -4, -7}));
  EXPECT_EQ(ValuesOf(TimeBase), (std::vector<double>{1, 4, 7}));
  EXPECT_EQ(TimeBase.TimeStep(), 3.0);
  EXPECT_EQ(SignalLength, 3u);
  EXPECT_EQ(CropEnd, 2);
  EXPECT_EQ(Decimation, 3);
  EXPECT_EQ(result.samplingFrequency, 1.0 / 3);
}

TEST_F(ImportPipelineTest, DecimationIsClampedIntoItsRange) {
  ASSERT_TRUE(Import("1\n2\n3\n", Answer(true, 1, 0, 0)).loaded);
  EXPECT_EQ(Decimation, 1);
  EXPECT_EQ(SignalLength, 3u);
}

TEST_F(ImportPipelineTest, DcOffsetRemovedPerChannel) {
  // Each channel loses its own mean: 3 for the first and 20 for the second.
  ASSERT_TRUE(Import("1;10\n2;30\n6;20\n", Answer(true, 1, 2, 1, true)).loaded);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{-2, -1, 3}));
  EXPECT_EQ(ValuesOf(Channel2), (std::vector<double>{-10, 10, 0}));
}

TEST_F(ImportPipelineTest, TwoColumnFileIsNeverTransformed) {
  // The transform is asked for, but a file with two columns keeps its values; only the setting is
  // stored.
  ASSERT_TRUE(Import("1;0\n0;0\n-1;0\n0;0\n", Answer(true, 1, 2, 1, false, true)).loaded);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{1, 0, -1, 0}));
  EXPECT_EQ(ValuesOf(Channel2), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_TRUE(AnalyticTransform);
}

TEST_F(ImportPipelineTest, OneColumnFileTransformedMakesBothChannelsPresent) {
  // cos(pi/2 j): its analytic signal is exp(i pi/2 j).
  const ImportResult result = Import("1\n0\n-1\n0\n", Answer(true, 1, 0, 1, false, true));
  ASSERT_TRUE(result.loaded);
  // The transform's imaginary part fills channel 2, so one column makes both channels present.
  EXPECT_TRUE(result.channel1Present);
  EXPECT_TRUE(result.channel2Present);
  const std::vector<double> sine{0, 1, 0, -1};
  for (int j = 0; j < 4; ++j) {
    EXPECT_NEAR(Channel1[j], std::cos(M_PI / 2 * j), 1e-15);
    EXPECT_NEAR(Channel2[j], sine[j], 1e-15);
  }
}

// Refusals: one message, the settings step called only after a good probe,
// and the previous signal, ranges and settings untouched.
struct RefusalCase {
  const char* name;
  std::string content;
  ImportSettingsAnswer answer;
  std::string message;
  // Expected calls of the settings step: 0 when the probe refuses the file, 1 when the answer is
  // refused.
  int settingsCalls;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class ImportRefusalTest : public ImportPipelineTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ImportRefusalTest, LeavesPreviousSignalUntouched) {
  LoadPrevious();
  const RefusalCase& c = GetParam();
  testing::RecordedMessages messages;
  EXPECT_FALSE(Import(c.content, c.answer).loaded);
  EXPECT_EQ(settingsCalls_, c.settingsCalls);
  EXPECT_EQ(messages.All(), std::vector<std::string>{c.message});
  ExpectPreviousUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportRefusalTest,
    ::testing::Values(
        RefusalCase{"DataError", "1;2\n3;4\n5\n", Answer(true, 1, 0), "Неверные данные в файле data.txt,\nСтрока: 3", 0},
        RefusalCase{"NoDataLine", "header only\n", Answer(true, 1, 0), "В файле меньше двух строк данных", 0},
        RefusalCase{"Empty", "", Answer(true, 1, 0), "В файле меньше двух строк данных", 0},
        RefusalCase{"NoChannelChosen", "1;2\n3;4\n", Answer(true, 0, 0), "Не выбрана ни одна колонка сигнала", 1},
        RefusalCase{"FewerRowsThanDecimation", "1\n2\n3\n", Answer(true, 1, 0, 4),
                    "Строк в файле меньше, чем коэффициент прореживания", 1}),
                         test::PrintedCaseName{});

TEST_F(ImportPipelineTest, DateColumnChosenAsChannelThrowsAndChangesNothing) {
  LoadPrevious();
  try {
    Import("x\n1.5 31.01.2005\n2.5 12:30\n3.5 01.02.2005\n", Answer(true, 2, 0, 1, true));
    FAIL() << "no error";
  } catch (const VorentaError& error) {
    EXPECT_EQ(std::string(error.what()), "Колонка канала содержит не число в файле data.txt,\nСтрока: 2");
  }
  ExpectPreviousUntouched();
}

TEST_F(ImportPipelineTest, FileVanishingBeforeReaderChangesNothing) {
  LoadPrevious();
  testing::TemporaryDataFile data("1;2\n3;4\n");
  testing::RecordedMessages messages;
  // Deleting the file inside the callback, after the probe, makes the later read fail to open it.
  // The result is a shown message, not a throw.
  const ImportResult result = ImportDataFile(data.Path(), [&data](const ImportSettingsRequest&) {
    std::filesystem::remove(data.Path());
    return Answer(true, 1, 2);
  });
  EXPECT_FALSE(result.loaded);
  EXPECT_EQ(messages.All(), std::vector<std::string>{"Нельзя открыть файл"});
  ExpectPreviousUntouched();
}

TEST_F(ImportPipelineTest, FileShrinkingBeforeReaderThrowsAndChangesNothing) {
  LoadPrevious();
  testing::TemporaryDataFile data("h\n1;2\n3;4\n5;6\n");
  const auto shrink = [&data](const ImportSettingsRequest&) {
    // The file is cut to one data row after the probe saw three, and the import is expected to
    // throw.
    std::ofstream(data.Path(), std::ios::trunc) << "h\n1;2\n";
    return Answer(true, 1, 2);
  };
  EXPECT_THROW(ImportDataFile(data.Path(), shrink), VorentaError);
  ExpectPreviousUntouched();
}

using PreviewRows = std::vector<std::vector<std::string>>;

TEST_F(ImportPipelineTest, TheRequestPreviewsTheRowsAsRead) {
  // The blank line is skipped, decimal commas are shown as points, and the header is left out. The
  // preview stops at five of the six data rows.
  Import("x;y\n\n1,5;2\n3;4,25\n5;6\n7;8\n9;10\n11;12\n", Answer(false, 1, 0));
  EXPECT_EQ(request_.separator, FieldSeparator::kAutomatic);
  EXPECT_FALSE(request_.commasSeparateFields);
  EXPECT_TRUE(request_.refusal.empty());
  EXPECT_EQ(request_.previewRows, (PreviewRows{{"1.5", "2"}, {"3", "4.25"}, {"5", "6"}, {"7", "8"}, {"9", "10"}}));
}

TEST_F(ImportPipelineTest, AutomaticSeparatorReadsCommaSeparatedFiles) {
  // Each line has two commas and no other separator, so the automatic choice reads three columns.
  // Columns 3 and 1 give channels 3, 6 and 1, 4.
  const ImportResult result = Import("a,b,c\n1,2,3\n4,5,6\n", Answer(true, 3, 1));
  EXPECT_TRUE(request_.commasSeparateFields);
  EXPECT_EQ(request_.columnCount, 3);
  EXPECT_EQ(request_.previewRows, (PreviewRows{{"1", "2", "3"}, {"4", "5", "6"}}));
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{3, 6}));
  EXPECT_EQ(ValuesOf(Channel2), (std::vector<double>{1, 4}));
}

TEST_F(ImportPipelineTest, TheDialogCanProbeWithAnotherSeparator) {
  // One comma per line is a decimal comma under the automatic choice, giving one column holding
  // 1.2 and 3.4.
  Import("1,2\n3,4\n", Answer(false, 1, 0));
  EXPECT_EQ(request_.columnCount, 1);
  EXPECT_EQ(request_.previewRows, (PreviewRows{{"1.2"}, {"3.4"}}));
  testing::RecordedMessages messages;
  // probeWith returns a new request for the same file read with the given separator, here two
  // columns with the selectors enabled.
  const ImportSettingsRequest comma = request_.probeWith(FieldSeparator::kComma);
  EXPECT_EQ(comma.separator, FieldSeparator::kComma);
  EXPECT_TRUE(comma.commasSeparateFields);
  EXPECT_EQ(comma.columnCount, 2);
  EXPECT_TRUE(comma.selectorsEnabled);
  EXPECT_EQ(comma.previewRows, (PreviewRows{{"1", "2"}, {"3", "4"}}));

  Import("1,2,3\n4,5,6\n", Answer(false, 1, 0));
  EXPECT_EQ(request_.columnCount, 3);
  const ImportSettingsRequest refused = request_.probeWith(FieldSeparator::kSemicolon);
  // A refused probe carries its text in the request, with no columns and no preview, and shows no
  // message.
  EXPECT_EQ(refused.refusal, "Неверные данные в файле data.txt,\nСтрока: 1");
  EXPECT_EQ(refused.columnCount, 0);
  EXPECT_TRUE(refused.previewRows.empty());
  EXPECT_TRUE(messages.All().empty());
}

TEST_F(ImportPipelineTest, AnAnswerWithAnotherSeparatorReadsTheFileThatWay) {
  ImportSettingsAnswer answer = Answer(true, 1, 2);
  // A separator in the answer overrides the automatic choice, which would have read one column per
  // line.
  answer.separator = FieldSeparator::kComma;
  const ImportResult result = Import("1,2\n3,4\n", answer);
  ASSERT_TRUE(result.loaded);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{1, 3}));
  EXPECT_EQ(ValuesOf(Channel2), (std::vector<double>{2, 4}));
}

TEST(CheckRequestedColumnsTest, RefusesColumnsTheFileLacks) {
  struct Case {
    std::vector<int> columns;
    std::uint16_t columnCount;
    const char* message;  // nullptr: accepted
  };
  // Column 0 stands for no column and may only pair with a real one. On a one-column file, 1 then
  // 0 is accepted but 0 then 1 is refused. Numbers outside 1 to the column count, repeats and more
  // than two columns are refused with std::invalid_argument.
  const Case cases[] = {
      {{1}, 1, nullptr},
      {{2, 1}, 2, nullptr},
      {{0, 2}, 2, nullptr},
      {{3}, 1, "columns: the file has no column 3 (the file has 1 column)"},
      {{2, 3}, 2, "columns: the file has no column 3 (the file has 2 columns)"},
      {{-1}, 2, "columns: the file has no column -1 (the file has 2 columns)"},
      {{0}, 1, "columns: column 0 alone reads nothing (the file has 1 column)"},
      {{0, 0}, 2, "columns: column 0 alone reads nothing (the file has 2 columns)"},
      {{2, 2}, 2, "columns: column 2 given twice"},
      {{1, 0}, 1, nullptr},
      {{0, 1}, 1, "columns: the file's only column 1 is read as the real part, not as column 0"},
      {{1, 2, 3}, 3, "columns: one or two columns, not 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.columns));
    if (!c.message) {
      EXPECT_NO_THROW(CheckRequestedColumns(c.columns, c.columnCount));
      continue;
    }
    try {
      CheckRequestedColumns(c.columns, c.columnCount);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.message);
    }
  }
}

TEST_F(ImportPipelineTest, OverflowingDcRemovalThrowsAndChangesNothing) {
  LoadPrevious();
  // Two values of 1.5e308 already add up past the largest finite double, about 1.8e308. DC removal
  // must throw here rather than load.
  EXPECT_THROW(Import("1.5e308\n1.5e308\n-1.5e308\n", Answer(true, 1, 0, 1, true)), VorentaError);
  ExpectPreviousUntouched();
}

}  // namespace
}  // namespace vorenta
