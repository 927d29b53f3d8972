#include "core/data_file_line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/import_test_support.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

constexpr std::size_t kCapacity = DataFileLineReader::kLineCapacity;

std::vector<std::string> LinesOf(std::string_view content) {
  testing::TemporaryDataFile file(content);
  DataFileLineReader reader;
  EXPECT_EQ(reader.Open(file.Path()), DataFileLineReader::OpenResult::Opened);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.ReadLine(line)) lines.emplace_back(line);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(DataFileLineReaderTest, LineEndsAndLastLine) {
  EXPECT_EQ(LinesOf(""), Lines{});
  EXPECT_EQ(LinesOf("a"), Lines{"a"});
  EXPECT_EQ(LinesOf("a\n"), Lines{"a"});
  EXPECT_EQ(LinesOf("a\n\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(LinesOf("\n"), Lines{""});
}

TEST(DataFileLineReaderTest, CarriageReturnsAreRemoved) {
  EXPECT_EQ(LinesOf("1;2\r\n3;4\r\n"), LinesOf("1;2\n3;4\n"));
  EXPECT_EQ(LinesOf("1\r2\r\n"), Lines{"12"});
}

TEST(DataFileLineReaderTest, CommaBecomesPoint) { EXPECT_EQ(LinesOf("1,5;2,5\n"), Lines{"1.5;2.5"}); }

TEST(DataFileLineReaderTest, CommasReadAsAskedFromTheLineAfterTheChange) {
  testing::TemporaryDataFile file("a,b\n1,2,3\n4,5,6\n" + std::string(70000, ',') + "\n");
  DataFileLineReader reader;
  ASSERT_EQ(reader.Open(file.Path(), ','), DataFileLineReader::OpenResult::Opened);
  std::string_view line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "a,b");
  reader.TurnCommasInto(';');
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "1;2;3");
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "4;5;6");
  // Past the first chunk too.
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, std::string(kCapacity, ';'));
}

// The physical line each line read belongs to, as an editor numbers them.
std::vector<std::int64_t> LineNumbersOf(std::string_view content) {
  testing::TemporaryDataFile file(content);
  DataFileLineReader reader;
  EXPECT_EQ(reader.Open(file.Path()), DataFileLineReader::OpenResult::Opened);
  std::vector<std::int64_t> numbers;
  std::string_view line;
  while (reader.ReadLine(line)) numbers.push_back(reader.LineNumber());
  return numbers;
}

TEST(DataFileLineReaderTest, LineNumbersCountBlankLinesAndSplitLinesOnce) {
  using Numbers = std::vector<std::int64_t>;
  EXPECT_EQ(LineNumbersOf("a\n\n\nb\nc"), (Numbers{1, 2, 3, 4, 5}));
  EXPECT_EQ(LineNumbersOf("a\r\n\r\nb\r\n"), (Numbers{1, 2, 3}));
  EXPECT_EQ(LineNumbersOf("a\n" + std::string(2 * kCapacity + 5, 'x') + "\nb\n"), (Numbers{1, 2, 2, 2, 3}));
  EXPECT_EQ(LineNumbersOf("a\n" + std::string(kCapacity, 'x') + "\r\nb\n"), (Numbers{1, 2, 3}));
  // Lines across the chunks of a large file.
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "12345;67890\n";
  const Numbers numbers = LineNumbersOf(many);
  ASSERT_EQ(numbers.size(), 20000u);
  EXPECT_EQ(numbers.back(), 20000);
  EXPECT_TRUE(std::adjacent_find(numbers.begin(), numbers.end(),
                                 [](std::int64_t a, std::int64_t b) { return b != a + 1; }) == numbers.end());
}

TEST(DataFileLineReaderTest, NulBytesPassThrough) {
  const std::string content("1\0002\n", 4);
  EXPECT_EQ(LinesOf(content), Lines{std::string("1\0002", 3)});
}

struct LongLineCase {
  std::size_t length;
  const char* ending;
};

void PrintTo(const LongLineCase& c, std::ostream* out) {
  *out << "length " << c.length << (std::string_view(c.ending) == "\n" ? " LF" : " CRLF");
}

class LongLineTest : public ::testing::TestWithParam<LongLineCase> {};

// Lines longer than the buffer are split into full pieces and a remainder;
// a line of exactly the capacity ends at its own line feed; CR LF behaves
// like LF wherever the split falls.
TEST_P(LongLineTest, SplitsIntoPiecesOfCapacity) {
  const LongLineCase& c = GetParam();
  std::string physical;
  for (std::size_t i = 0; i < c.length; ++i) physical += static_cast<char>('a' + i % 26);
  const Lines lines = LinesOf(physical + c.ending + "z" + c.ending);
  Lines expected;
  for (std::size_t start = 0; start < c.length; start += kCapacity) expected.push_back(physical.substr(start, kCapacity));
  expected.push_back("z");
  EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongLineTest,
                         ::testing::Values(LongLineCase{kCapacity - 1, "\n"}, LongLineCase{kCapacity, "\n"},
                                           LongLineCase{kCapacity, "\r\n"}, LongLineCase{kCapacity + 1, "\n"},
                                           LongLineCase{kCapacity + 1, "\r\n"}, LongLineCase{3 * kCapacity, "\r\n"},
                                           // crosses read chunks of the reader
                                           LongLineCase{70000, "\n"}, LongLineCase{70000, "\r\n"}),
                         test::PrintedCaseName{});

TEST(DataFileLineReaderTest, CarriageReturnsAcrossChunkBoundary) {
  // Line feeds and carriage returns land on every offset of a chunk edge.
  std::string lf;
  std::string crlf;
  for (int i = 0; i < 30000; ++i) {
    lf += std::to_string(i) + "\n";
    crlf += std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(LinesOf(crlf), LinesOf(lf));
}

TEST(DataFileLineReaderTest, PlainAndChangedLinesInAnyChunk) {
  // Plain lines, then lines with a comma, then with a carriage return, then
  // plain again, each run longer than a read chunk, so that chunks holding
  // only plain lines, only changed ones and both are read.
  std::string content;
  Lines expected;
  for (int run = 0; run < 4; ++run) {
    for (int i = 0; i < 12000; ++i) {
      const std::string number = std::to_string(i);
      if (run == 1) {
        content += number + ",5;-" + number + "\n";
        expected.push_back(number + ".5;-" + number);
      } else if (run == 2) {
        content += number + ";1e-3\r\n";
        expected.push_back(number + ";1e-3");
      } else {
        content += number + ";" + number + "\n";
        expected.push_back(number + ";" + number);
      }
    }
  }
  EXPECT_EQ(LinesOf(content), expected);
}

// The lines of `content` split at every line feed, carriage returns removed
// and commas turned into points: what the reader must give for content
// without overlong lines.
Lines SplitAtLineFeeds(std::string content) {
  std::erase(content, '\r');
  std::replace(content.begin(), content.end(), ',', '.');
  Lines lines;
  std::size_t start = 0;
  for (std::size_t feed = content.find('\n'); feed != std::string::npos; feed = content.find('\n', start)) {
    lines.push_back(content.substr(start, feed - start));
    start = feed + 1;
  }
  if (start < content.size()) lines.push_back(content.substr(start));
  return lines;
}

class LineEndingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LineEndingTest, LinesOfEveryLengthOnEveryOffset) {
  // Lengths 0..150 in turn put line ends on every offset of the reader's
  // 16- and 64-byte steps and on both sides of its chunk edges; the last
  // line has no line end.
  std::string content;
  for (std::size_t length = 0; content.size() < 200000; length = (length + 1) % 151) {
    for (std::size_t i = 0; i < length; ++i) content += static_cast<char>('0' + (length + i) % 10);
    content += GetParam();
  }
  content += "12;34";
  EXPECT_EQ(LinesOf(content), SplitAtLineFeeds(content));
}

INSTANTIATE_TEST_SUITE_P(Endings, LineEndingTest, ::testing::Values("\n", "\r\n"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param) == "\n" ? "LF" : "CRLF";
                         });

struct OddCharacterCase {
  const char* name;
  const char* inserted;  // replaces one character that is not a line end
  const char* ending;
};

void PrintTo(const OddCharacterCase& c, std::ostream* out) {
  *out << c.name << (std::string_view(c.ending) == "\n" ? " in LF lines" : " in CRLF lines");
}

class OddCharacterTest : public ::testing::TestWithParam<OddCharacterCase> {};

// A comma, or a carriage return not just before a line feed, at each edge
// of the reader's steps and chunks: the line is changed all the same.
TEST_P(OddCharacterTest, ChangesTheLineWhereverItFalls) {
  std::string plain;
  for (int i = 0; plain.size() < 140000; ++i) plain += std::to_string(i) + ";" + std::to_string(3 * i) + GetParam().ending;
  // First byte, 16- and 64-byte step edges, the last bytes of the first chunk
  // (65536 bytes), inside the second chunk, the end of the file.
  for (const std::size_t offset : {0, 15, 16, 63, 64, 65534, 65535, 65536, 70001, 139998}) {
    std::string content = plain;
    std::size_t at = std::min(offset, content.size() - 1);
    while (content[at] == '\n' || content[at] == '\r') --at;
    content.replace(at, 1, GetParam().inserted);
    EXPECT_EQ(LinesOf(content), SplitAtLineFeeds(content)) << "at " << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Characters, OddCharacterTest,
                         ::testing::Values(OddCharacterCase{"comma", ",", "\n"}, OddCharacterCase{"comma", ",", "\r\n"},
                                           OddCharacterCase{"carriage return", "\r", "\n"},
                                           OddCharacterCase{"carriage return", "\r", "\r\n"},
                                           OddCharacterCase{"two carriage returns", "\r\r", "\r\n"}),
                         test::PrintedCaseName{});

TEST(DataFileLineReaderTest, CommaAtEveryPlaceOfShortFiles) {
  // Files shorter than the reader's 16-character steps, and a little longer,
  // so that commas fall both in whole steps and in the characters after them.
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string content(length, '7');
      content[at] = ',';
      EXPECT_EQ(LinesOf(content), SplitAtLineFeeds(content)) << "comma at " << at << " of " << length;
    }
  }
}

TEST(DataFileLineReaderTest, MissingFileCannotBeOpened) {
  DataFileLineReader reader;
  EXPECT_EQ(reader.Open("/nonexistent-folder/none.txt"), DataFileLineReader::OpenResult::CannotOpen);
  std::string_view line;
  EXPECT_FALSE(reader.ReadLine(line));
}

}  // namespace
}  // namespace vorenta
