/*
 * Probes data files through ProbeFile, which fills a CheckDatas with the row and column counts,
 * the date, time and first value columns and the first data line, and returns the row count. On
 * refusal it returns 0 after showing exactly one message, which testing::RecordedMessages
 * captures. The layout cases pin how header lines, blank lines, commas, signs and date and time
 * tokens are read, and the refusal cases pin which physical line a data error names.
 * ProbeFileSilently instead returns the refusal text and takes a FieldSeparator choice.
 */
#include "core/data_file_probe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/data_file_messages.h"
#include "tests/core/import_test_support.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

// Expected data-error text: the file's name without its folder, then the line number after a line
// break. These tests expect the temporary file to be named data.txt.
std::string DataError(int line) { return "Неверные данные в файле data.txt,\nСтрока: " + std::to_string(line); }
// Refusal text for files with fewer than two data lines.
const std::string kTooFewLines = "В файле меньше двух строк данных";

struct LayoutCase {
  const char* name;
  std::string content;
  std::int32_t rows;
  std::uint16_t columns;
  std::int16_t dateColumn, timeColumn, column1;
  std::int32_t firstDataLine;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class ProbeLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// A successful probe shows no message and stores the path it was given in FileName. In every case
// here it also leaves Column2 at 0.
TEST_P(ProbeLayoutTest, FindsHeaderLayoutAndRows) {
  const LayoutCase& c = GetParam();
  testing::TemporaryDataFile file(c.content);
  testing::RecordedMessages messages;
  CheckDatas check;
  EXPECT_EQ(ProbeFile(check, file.Path()), c.rows);
  EXPECT_TRUE(messages.All().empty());
  EXPECT_EQ(check.RowCount, c.rows);
  EXPECT_EQ(check.ColumnCount, c.columns);
  EXPECT_EQ(check.DateColumn, c.dateColumn);
  EXPECT_EQ(check.TimeColumn, c.timeColumn);
  EXPECT_EQ(check.Column1, c.column1);
  EXPECT_EQ(check.Column2, 0);
  EXPECT_EQ(check.FirstDataLine, c.firstDataLine);
  EXPECT_EQ(check.FileName, file.Path());
}

// Per these cases, with a date and a time, the first value column directly follows the time column
// when there are five columns, and skips one column when there are six or seven. Dates and times
// in later lines leave the layout alone. Commas separate fields in "1,2,3" lines, while one comma
// per line, or commas beside semicolons or blanks, read as decimal points. A token opening with a
// comma, such as ",5", is data.
INSTANTIATE_TEST_SUITE_P(
    Files, ProbeLayoutTest,
    ::testing::Values(
        LayoutCase{"HeaderAndCommas", "t;x\n0;1,5\n1;2,5\n2;3", 3, 2, 0, 0, 1, 2},
        LayoutCase{"LastLineWithoutBreak", "1 2\n3 4\n5 6", 3, 2, 0, 0, 1, 1},
        LayoutCase{"CrLf", "t;x\r\n0;1,5\r\n1;2,5\r\n2;3\r\n", 3, 2, 0, 0, 1, 2},
        LayoutCase{"BlankHeaderLinesCount", "\n\ntitle\n\n-1\n2\n", 2, 1, 0, 0, 1, 5},
        LayoutCase{"BlankDataLinesSkipped", "1;2\n\n\n3;4\n\n5;6\n\n", 3, 2, 0, 0, 1, 1},
        LayoutCase{"EightDigitIntegersAreDates", "20050131;1.5;2\n20050201;2.5;3\n", 2, 3, 1, 0, 2, 1},
        LayoutCase{"DateTimeThenSkippedColumn", "31.01.2005 12:30 1 2 3 4 5\n31.01.2005 12:31 1 2 3 4 5\n", 2, 7, 1, 2,
                   4, 1},
        LayoutCase{"ColumnThenDateTime", "7 31.01.2005 123000 1 2 3\n8 31.01.2005 123100 1 2 3\n", 2, 6, 2, 3, 5, 1},
        LayoutCase{"FiveColumnsNoOverride", "31.01.2005 12:30 1 2 3\n31.01.2005 12:31 1 2 3\n", 2, 5, 1, 2, 3, 1},
        LayoutCase{"DatesAndTimesInOtherLines", "1;2\n3;4\n20050101;12:30\n", 3, 2, 0, 0, 1, 1},
        LayoutCase{"HeaderStartingWithComma", "x\n,5\n.25\n", 2, 1, 0, 0, 1, 2},
        LayoutCase{"SignedFirstTokens", "+1 -2\n-3 +4\n", 2, 2, 0, 0, 1, 1},
        LayoutCase{"SignsAndExponents", "-1.5e+3;+2E-3\n.5 -.25e1\n+7.;-0e0\n1e307\t-1e-400\n", 4, 2, 0, 0, 1, 1},
        LayoutCase{"DatesAndTimesInLaterLines", "1 2 3\n4 5 6\n31.01.2005 12:30 123000\n20050131 9:30 7\n", 4, 3, 0, 0,
                   1, 1},
        LayoutCase{"SeparatorRunsAndBlankLines", " \t1;;2 \n\n;3\t\t4;\n \n5 6", 3, 2, 0, 0, 1, 1},
        LayoutCase{"CrLfWithCommas", "t;x\r\n1,5;-2,5e-3\r\n\r\n3;4,\r\n", 2, 2, 0, 0, 1, 2},
        LayoutCase{"CommasSeparateFields", "1,2,3\n4,5,6\n", 2, 3, 0, 0, 1, 1},
        LayoutCase{"CommaSeparatedUnderAHeader", "a,b,c\r\n\r\n-1,2.5,3e2\r\n4,5,6\r\n", 2, 3, 0, 0, 1, 3},
        LayoutCase{"CommaSeparatedWithBlankAtTheEnd", "1,2,3 \n4,5,6\n", 2, 3, 0, 0, 1, 1},
        LayoutCase{"OneCommaPerLineIsADecimalPoint", "1,2\n3,4\n", 2, 1, 0, 0, 1, 1},
        LayoutCase{"CommasBesideSemicolonsAreDecimalPoints", "1,5;2,5;3,5\n4;5;6\n", 2, 3, 0, 0, 1, 1},
        LayoutCase{"CommasBesideBlanksAreDecimalPoints", "1,5 2,5 3,5\n4 5 6\n", 2, 3, 0, 0, 1, 1}),
                         test::PrintedCaseName{});

struct RefusalCase {
  const char* name;
  std::string content;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class ProbeRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A refusal leaves RowCount at 0 and shows exactly one message.
TEST_P(ProbeRefusalTest, ShowsOneMessageAndReturnsZero) {
  const RefusalCase& c = GetParam();
  testing::TemporaryDataFile file(c.content);
  testing::RecordedMessages messages;
  CheckDatas check;
  EXPECT_EQ(ProbeFile(check, file.Path()), 0);
  EXPECT_EQ(check.RowCount, 0);
  ASSERT_EQ(messages.All().size(), 1u);
  EXPECT_EQ(messages.All()[0], c.message);
}

// Builds one line of 2502 characters ("1;" repeated 1250 times, then "1"), longer than the
// reader's line buffer. It is cut into pieces and still refused at its own line, 3.
std::string LongDataLine() {
  std::string line;
  while (line.size() < 2500) line += "1;";
  return line + "1\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProbeRefusalTest,
    ::testing::Values(
        RefusalCase{"CommaIsNotASeparator", "x\n1;2\n1,2,3;4\n", DataError(3)},
        RefusalCase{"DifferentTokenCounts", "1;2\n3;4\n5\n", DataError(3)},
        RefusalCase{"WordInData", "1;2\n3;4\n5;6\n7;x\n", DataError(4)},
        RefusalCase{"NanInFirstDataLine", "1;nan\n2;3\n4;5\n", DataError(1)},
        RefusalCase{"InfInLayoutLine", "1;2\n3;inf\n4;5\n", DataError(2)},
        RefusalCase{"OverflowInLaterLine", "1;2\n3;4\n5;1e999\n", DataError(3)},
        RefusalCase{"FirstDataLineCountDiffers", "1\n2;3\n4;5\n", DataError(1)},
        RefusalCase{"WordInFirstDataLine", "h\n1 x\n2 3\n", DataError(2)},
        RefusalCase{"BlankLinesCounted", "h\n\n1;2\n\n3;4\n\n\n5;x\n", DataError(8)},
        RefusalCase{"NulByte", std::string("1;2\n3\0;4\n", 9), DataError(2)},
        RefusalCase{"LineLongerThanBuffer", "1;1\n1;1\n" + LongDataLine(), DataError(3)},
        RefusalCase{"SignWithoutDigits", "1;2\n3;4\n5;-\n", DataError(3)},
        RefusalCase{"TwoSigns", "1;2\n3;4\n5;+-6\n", DataError(3)},
        RefusalCase{"ExponentWithoutDigits", "1;2\n3;4\n5;6e\n", DataError(3)},
        RefusalCase{"ExponentSignWithoutDigits", "1;2\n3;4\n5;6e-\n", DataError(3)},
        RefusalCase{"ExponentWithFraction", "1;2\n3;4\n5;6e1.5\n", DataError(3)},
        RefusalCase{"TwoPoints", "1;2\n3;4\n5;6.7.8\n", DataError(3)},
        RefusalCase{"LetterAfterNumber", "1;2\n3;4\n5;6x\n", DataError(3)},
        RefusalCase{"LetterAfterExponent", "1;2\n3;4\n5;6e5x\n", DataError(3)},
        RefusalCase{"OverflowWithFraction", "1;2\n3;4\n5;0.1e310\n", DataError(3)},
        RefusalCase{"OverlongIntegerOverflows", "1;2\n3;4\n5;" + std::string(400, '9') + "\n", DataError(3)},
        RefusalCase{"TimeWithTwoColons", "1;2\n3;4\n5;12:30:00\n", DataError(3)},
        RefusalCase{"CarriageReturnInsideLineJoins", "1;2\r\n3;4\r\n5;6\rx\r\n", DataError(3)},
        RefusalCase{"LineNumberAfterASplitLine", "1\n2\n3" + std::string(2500, ' ') + "\ny\n", DataError(4)},
        RefusalCase{"BadLayoutLineAfterBlankLines", "h\n1;2\n\n\n3;x\n4;5\n", DataError(5)},
        RefusalCase{"CommaSeparatedWithShortLine", "1,2,3\n4,5,6\n7,8\n", DataError(3)},
        RefusalCase{"WordAfterBlankLines", "1;2\n\n3;4\n\n\n5;6\n\n7;y\n", DataError(8)},
        RefusalCase{"EmptyFile", "", kTooFewLines},
        RefusalCase{"OnlyHeaderLines", "time;value\n\nnone\n", kTooFewLines},
        RefusalCase{"OneDataLine", "t;x\n1;2\n", kTooFewLines},
        RefusalCase{"OneDataLineAndBlanks", "1;2\n\n \t\n", kTooFewLines},
        RefusalCase{"BinaryWithoutDataLine", std::string("\x7f" "ELF\0\0\0\x01\x02\n\xff\xfe", 13), kTooFewLines}),
                         test::PrintedCaseName{});

// A path that cannot be opened returns 0 with only the cannot-open-file message.
TEST(ProbeFileTest, MissingFileCannotBeOpened) {
  testing::RecordedMessages messages;
  CheckDatas check;
  EXPECT_EQ(ProbeFile(check, "/nonexistent-folder/data.txt"), 0);
  EXPECT_EQ(messages.All(), std::vector<std::string>{"Нельзя открыть файл"});
}

TEST(ProbeFileTest, CrLfFileProbesLikeLfFile) {
  const std::string lf = "h\n1 2\n\n3 4\n5 x\n";
  std::string crlf;
  for (const char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::vector<std::string> shown;
  for (const std::string& content : {lf, crlf}) {
    testing::TemporaryDataFile file(content);
    testing::RecordedMessages messages;
    CheckDatas check;
    ProbeFile(check, file.Path());
    shown.push_back(messages.All().at(0));
  }
  EXPECT_EQ(shown[0], DataError(5));
  EXPECT_EQ(shown[1], shown[0]);
}

TEST(ProbeFileTest, TheSeparatorChoiceSaysWhatACommaIs) {
  struct Case {
    std::string content;
    FieldSeparator separator;
    std::uint16_t columns;  // 0: refused with the data error at line 1
  };
  const Case cases[] = {
      {"1,2\n3,4\n", FieldSeparator::kComma, 2},        {"1,2\n3,4\n", FieldSeparator::kSpace, 1},
      {"1,2,3\n4,5,6\n", FieldSeparator::kSemicolon, 0}, {"1,2,3\n4,5,6\n", FieldSeparator::kTab, 0},
      {"1,5;2,5\n3;4;5;6\n", FieldSeparator::kComma, 4}, {"1,5;2,5\n3;4\n", FieldSeparator::kAutomatic, 2},
  };
  for (const Case& c : cases) {
    // kFieldSeparatorNames is indexed by the enum's value, so the trace names the separator being
    // tried.
    SCOPED_TRACE(c.content + " " + std::string(kFieldSeparatorNames[static_cast<int>(c.separator)]));
    testing::TemporaryDataFile file(c.content);
    CheckDatas check;
    const std::string refusal = ProbeFileSilently(check, file.Path(), c.separator);
    EXPECT_EQ(refusal, c.columns == 0 ? DataError(1) : "");
    if (c.columns != 0) {
      EXPECT_EQ(check.ColumnCount, c.columns);
    }
  }
}

// The name starts after the last backslash, slash or colon, so a drive prefix such as C: is cut
// too, and a bare name comes back whole. DataErrorMessage names the file the same way.
TEST(FileNameWithoutFolderTest, CutsAtLastFolderSeparator) {
  EXPECT_EQ(FileNameWithoutFolder("C:\\signals\\run 1.txt"), "run 1.txt");
  EXPECT_EQ(FileNameWithoutFolder("C:run.txt"), "run.txt");
  EXPECT_EQ(FileNameWithoutFolder("/home/user/run.csv"), "run.csv");
  EXPECT_EQ(FileNameWithoutFolder("run.dat"), "run.dat");
  EXPECT_EQ(DataErrorMessage("/x/y.txt", 12), "Неверные данные в файле y.txt,\nСтрока: 12");
}

}  // namespace
}  // namespace vorenta
