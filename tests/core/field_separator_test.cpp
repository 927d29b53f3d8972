/*
 * Checks when the import treats commas as field separators: under the automatic choice the first
 * data line decides, an explicitly chosen separator decides by itself, and the choices can be
 * looked up by name.
 */
#include "core/field_separator.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vorenta {
namespace {

TEST(FieldSeparatorTest, AutomaticTakesCommasAsSeparatorsOnlyForTwoOrMoreWithoutOtherSeparators) {
  struct Case {
    std::string_view firstDataLine;
    bool separate;
  };
  // By these cases the automatic rule needs at least two commas and no semicolon, tab or inner
  // space. A single comma, as in "1,2", stays a decimal comma, empty fields between commas still
  // count, and blanks around the line are ignored.
  const Case cases[] = {
      {"1,2,3", true},       {"1,2", false},        {"1,5;2,5", false},   {"1,5;2,5;3,5", false},
      {"1,5\t2,5\t3", false}, {"1,5 2,5 3,5", false}, {"  1,2,3\t ", true}, {"-1.5e3,2,3,4", true},
      {"12", false},         {",5,6", true},        {"1,,2", true},       {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommasSeparateFields(FieldSeparator::kAutomatic, c.firstDataLine), c.separate) << c.firstDataLine;
  }
}

TEST(FieldSeparatorTest, AChosenSeparatorDecidesWhateverTheLine) {
  for (std::string_view line : {"1,2,3", "1,2", "1;2"}) {
    EXPECT_TRUE(CommasSeparateFields(FieldSeparator::kComma, line));
    EXPECT_FALSE(CommasSeparateFields(FieldSeparator::kSemicolon, line));
    EXPECT_FALSE(CommasSeparateFields(FieldSeparator::kTab, line));
    EXPECT_FALSE(CommasSeparateFields(FieldSeparator::kSpace, line));
  }
}

// Names match whatever their case, while a separator character itself or an empty name finds
// nothing.
TEST(FieldSeparatorTest, FindsTheChoicesByName) {
  EXPECT_EQ(FindFieldSeparator("automatic"), FieldSeparator::kAutomatic);
  EXPECT_EQ(FindFieldSeparator("Semicolon"), FieldSeparator::kSemicolon);
  EXPECT_EQ(FindFieldSeparator("TAB"), FieldSeparator::kTab);
  EXPECT_EQ(FindFieldSeparator("space"), FieldSeparator::kSpace);
  EXPECT_EQ(FindFieldSeparator("comma"), FieldSeparator::kComma);
  EXPECT_FALSE(FindFieldSeparator(",").has_value());
  EXPECT_FALSE(FindFieldSeparator("").has_value());
}

}  // namespace
}  // namespace vorenta
