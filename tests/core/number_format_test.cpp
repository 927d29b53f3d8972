/*
 * Checks the number writers and readers against fixed tables and seeded random properties. The
 * pictures given to FormatFloat here are one integer 0, an optional point with forced 0 places
 * before optional # places, and an optional exponent part. FormatGeneral, FormatCGeneral,
 * FormatCScientific and FormatRoundTrip are checked by counting digits, by reading their text
 * back, and against snprintf. ReadInteger, ReadDecimal and ReadDecimalPrefix give zero, or a given
 * fallback, for text they do not accept, and the clamped readers pull the result into a range. The
 * random tests use fixed seeds, so every run checks the same values.
 */
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tests/case_names.h"

namespace vorenta {
namespace {

// ---------------------------------------------------------------------------
// Picture formats

struct PictureCase {
  const char* picture;
  double value;
  const char* expected;
};

// Lets gtest print a failing case as picture, value and expected text instead of raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << '"' << c.picture << "\" " << c.value << " -> \"" << c.expected << '"';
}

// Named by picture and value; the expected text shows when a case fails.
std::string PictureCaseName(const ::testing::TestParamInfo<PictureCase>& testCase) {
  return test::CaseName(std::string(testCase.param.picture) + " " + test::ShortestText(testCase.param.value));
}

// Holds no state; it only ties the three instantiations below to one parameterized test.
class PictureFormats : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFormats, WriteTheExpectedText) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(FormatFloat(c.picture, c.value), c.expected);
}

// Rounding is half away from zero: 3.5 gives 4 and -3.5 gives -4. The double nearest 2.675 lies
// just below it, yet the expected text is 2.68, so the writer must not round the exact binary
// expansion. Optional # places drop trailing zeros and the point itself, so 999.9999 shows as
// 1000. Forced 0 places keep them, so 0 shows as 0.0. A negative value that rounds to zero, and
// -0.0, print without a sign.
INSTANTIATE_TEST_SUITE_P(
    Fixed, PictureFormats,
    ::testing::Values(
        PictureCase{"0", 0, "0"}, PictureCase{"0", 3.4, "3"}, PictureCase{"0", 3.5, "4"},
        PictureCase{"0", -3.5, "-4"}, PictureCase{"0", -0.4, "0"}, PictureCase{"0", -0.0, "0"},
        PictureCase{"0", 12345678.9, "12345679"}, PictureCase{"0", 1e20, "100000000000000000000"},
        PictureCase{"0.###", 1.23456, "1.235"}, PictureCase{"0.###", 2, "2"},
        PictureCase{"0.###", 2.5, "2.5"}, PictureCase{"0.###", 0.0004, "0"},
        PictureCase{"0.###", -0.0004, "0"}, PictureCase{"0.###", 0.0005, "0.001"},
        PictureCase{"0.###", -0.0005, "-0.001"}, PictureCase{"0.###", 0.9995, "1"},
        PictureCase{"0.###", 999.9999, "1000"}, PictureCase{"0.##", 2.675, "2.68"},
        PictureCase{"0.######", 0.1 + 0.2, "0.3"}, PictureCase{"0.######", -0.25, "-0.25"},
        PictureCase{"0.######", 1e-7, "0"}, PictureCase{"0.######", 5e-7, "0.000001"},
        PictureCase{"0.####", 0.01, "0.01"}, PictureCase{"0.#######", 0.123456789, "0.1234568"},
        PictureCase{"0.0", 0.25, "0.3"}, PictureCase{"0.0", 99.96, "100.0"},
        PictureCase{"0.0", 0, "0.0"}, PictureCase{"0.00", -0.001, "0.00"},
        PictureCase{"0.000", 1.5, "1.500"}, PictureCase{"0.000000", 1.0 / 3, "0.333333"},
        PictureCase{"0.0#", 1.5, "1.5"}, PictureCase{"0.0#", 1, "1.0"},
        PictureCase{"0.0#", 1.234, "1.23"}),
                         PictureCaseName);

// The mantissa keeps one integer digit, and its rounding can carry into the exponent: 9.9996e5 at
// three places becomes 10.000e5, written 1E+06. E+ always writes the exponent's sign, while E-
// writes only a minus (1.235E04). The exponent's zeros set a minimum width, which grows to three
// digits for 1E-300. A lowercase e is kept, and zero and -0.0 take exponent 00.
INSTANTIATE_TEST_SUITE_P(
    Exponent, PictureFormats,
    ::testing::Values(
        PictureCase{"0.###E+00", 12345, "1.235E+04"}, PictureCase{"0.###E+00", 0.001, "1E-03"},
        PictureCase{"0.###E+00", 0, "0E+00"}, PictureCase{"0.###E+00", -0.0, "0E+00"},
        PictureCase{"0.###E+00", -0.0012345, "-1.235E-03"},
        PictureCase{"0.###E+00", 9.9996e5, "1E+06"}, PictureCase{"0.###E+00", 1e-300, "1E-300"},
        PictureCase{"0.###E+00", 1.5e100, "1.5E+100"}, PictureCase{"0.###E+00", 0.009, "9E-03"},
        PictureCase{"0.####E+00", 0.00123456, "1.2346E-03"},
        PictureCase{"0.###E-00", 12345, "1.235E04"}, PictureCase{"0.000e+000", 2, "2.000e+000"},
        PictureCase{"0.###E+00", std::numeric_limits<double>::denorm_min(), "5E-324"}),
                         PictureCaseName);

// Values that are not finite ignore the picture and write NAN or INF, with a minus for negative
// infinity.
INSTANTIATE_TEST_SUITE_P(
    NotFinite, PictureFormats,
    ::testing::Values(PictureCase{"0.###", std::numeric_limits<double>::quiet_NaN(), "NAN"},
                      PictureCase{"0.###E+00", std::numeric_limits<double>::infinity(), "INF"},
                      PictureCase{"0", -std::numeric_limits<double>::infinity(), "-INF"}),
                         PictureCaseName);

TEST(PictureFormats, RefuseAPictureOutsideTheGrammar) {
  // Each rejected picture breaks one rule: it is empty, has no integer 0, has a forced place after
  // an optional one, has a comma, has an exponent without a sign or without digits, has an unknown
  // letter, or has two integer digits.
  for (const char* picture : {"", "#", "0.#0", "0,00", "0E00", "0.0E+", "0.0X", "00"}) {
    EXPECT_THROW(FormatFloat(picture, 1), std::invalid_argument) << picture;
  }
  EXPECT_EQ(FormatFloat("0.", 1.4), "1");  // a point without places: no decimals
}

// Over many magnitudes: the text reads back within half a unit of the last
// place, shows no more decimals than the picture allows and no fewer than it
// forces, and never ends in an optional zero.
TEST(PictureFormats, RoundToThePlacesGivenOverManyMagnitudes) {
  // A fixed seed makes the 20000 trials the same on every run; it is printed with each failure.
  const unsigned seed = 20261210;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> power(-8, 12);
  for (int trial = 0; trial < 20000; ++trial) {
    // A mantissa in (-10, 10) times 10^p, with p in -8..12, covers magnitudes from about 1e-8 up
    // to 1e13.
    const double value = mantissa(random) * std::pow(10.0, power(random));
    // Each tuple is a picture, the places it forces and the most places it allows.
    for (const auto& [picture, forced, places] :
         {std::tuple{"0.###", 0, 3}, std::tuple{"0.######", 0, 6}, std::tuple{"0.00", 2, 2},
          std::tuple{"0", 0, 0}}) {
      const std::string text = FormatFloat(picture, value);
      const std::size_t point = text.find('.');
      const int decimals =
          point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
      ASSERT_LE(decimals, places) << picture << ' ' << value << " seed " << seed;
      ASSERT_GE(decimals, forced) << picture << ' ' << value << " seed " << seed;
      // A trailing zero is allowed only inside the forced places; for 0.00 both places are forced,
      // so this check never runs for it.
      if (decimals > forced) {
        ASSERT_NE(text.back(), '0') << text << " seed " << seed;
      }
      const double unit = std::pow(10.0, -places);
      const double back = std::stod(text);
      // The bound is half a unit of the last allowed place, widened by a 1e-9 factor and by 4e-16
      // of the value to cover rounding in the value and in stod. Example: 0.00 with 1.234 gives
      // 1.23, and the difference 0.004 is within 0.005.
      ASSERT_LE(std::fabs(back - value), 0.5 * unit * (1 + 1e-9) + std::fabs(value) * 4e-16)
          << picture << ' ' << value << " -> " << text << " seed " << seed;
    }
  }
}

// ---------------------------------------------------------------------------
// General format

struct GeneralCase {
  double value;
  const char* expected;
};

// Prints only the value in its shortest text; the expected text shows in the EXPECT_EQ message.
void PrintTo(const GeneralCase& c, std::ostream* out) { *out << test::ShortestText(c.value); }

class GeneralFormat : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormat, WritesUpToFifteenSignificantDigits) {
  EXPECT_EQ(FormatGeneral(GetParam().value), GetParam().expected) << GetParam().value;
}

// Fifteen significant digits hide binary error, so 0.1 + 0.2 writes 0.3, and the last digit is
// rounded, so 2/3 ends in 7. Plain notation holds up to fifteen integer digits: 123456789012345
// stays plain but 1e15 becomes 1E15. 999999999999999.9 rounds up to sixteen digits and so also
// gives 1E15. 0.00001 stays plain but 0.000001 is 1E-6. The exponent has no plus sign and no
// padding, and -0.0 writes 0.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneralFormat,
    ::testing::Values(GeneralCase{1, "1"}, GeneralCase{0.5, "0.5"},
                      GeneralCase{1.0 / 3, "0.333333333333333"},
                      GeneralCase{2.0 / 3, "0.666666666666667"}, GeneralCase{0, "0"},
                      GeneralCase{-0.0, "0"}, GeneralCase{-2.5, "-2.5"},
                      GeneralCase{0.1 + 0.2, "0.3"}, GeneralCase{100, "100"},
                      GeneralCase{123456789012345, "123456789012345"}, GeneralCase{1e15, "1E15"},
                      GeneralCase{999999999999999.9, "1E15"}, GeneralCase{0.00001, "0.00001"},
                      GeneralCase{0.000001, "1E-6"}, GeneralCase{-2.5e-8, "-2.5E-8"},
                      GeneralCase{1.5e300, "1.5E300"}, GeneralCase{0.1, "0.1"},
                      GeneralCase{std::numeric_limits<double>::quiet_NaN(), "NAN"}),
                         test::PrintedCaseName{"Value_"});

TEST(GeneralFormat, ReadsBackToFifteenDigits) {
  const unsigned seed = 7;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  // Powers from -40 to 40 push many values into the exponent form on both sides.
  std::uniform_int_distribution<int> power(-40, 40);
  for (int trial = 0; trial < 20000; ++trial) {
    const double value = mantissa(random) * std::pow(10.0, power(random));
    const std::string text = FormatGeneral(value);
    int significant = 0;
    bool leading = true;
    // Counts digits before any E, starting from the first nonzero one and skipping sign and point:
    // 0.00123 counts 3.
    for (char c : text.substr(0, text.find('E'))) {
      if (c < '0' || c > '9') continue;
      if (c != '0') leading = false;
      if (!leading) ++significant;
    }
    ASSERT_LE(significant, 15) << text << " seed " << seed;
    // Rounding to fifteen digits errs by at most half a unit in the fifteenth place, which is
    // 5e-15 of the value when its leading digit is 1; the extra 0.1e-15 covers binary error.
    ASSERT_NEAR(std::stod(text), value, std::fabs(value) * 5.1e-15) << text << " seed " << seed;
  }
}

// ---------------------------------------------------------------------------
// C formats, checked against the C library itself in the "C" locale.

TEST(CFormats, MatchPrintfInTheCLocale) {
  const unsigned seed = 11;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  // Powers down to -320 reach the subnormal range.
  std::uniform_int_distribution<int> power(-320, 300);
  char expected[512];
  for (int trial = 0; trial < 20000; ++trial) {
    double value = mantissa(random) * std::pow(10.0, power(random));
    if (trial % 7 == 0) value = std::round(value * 1e3) / 1e3;  // exact ties and short values
    // %.10lg writes ten significant digits in fixed or exponent form, as the C rule picks, with
    // trailing zeros removed; the l has no effect for a double.
    std::snprintf(expected, sizeof expected, "%.10lg", value);
    ASSERT_EQ(FormatCGeneral(value, 10), expected) << " seed " << seed;
    if (value == 0) continue;  // zero is written without sign, unlike printf's "-0.000000e+00"
    // %e writes six decimals after a single integer digit, then an exponent of at least two
    // digits.
    std::snprintf(expected, sizeof expected, "%e", value);
    ASSERT_EQ(FormatCScientific(value, 6), expected) << " seed " << seed;
  }
}

// Precision 0 leaves no point, and the exact tie 2.5 goes to the even 2, as printf does, unlike
// the half-away rounding of the picture formats. In the general form 1e10 needs eleven digits,
// more than the precision 10, so it takes an exponent, while 9999999999 fits. 0.0001 stays plain
// and 0.00001 does not.
TEST(CFormats, WriteTheDocumentedExamples) {
  EXPECT_EQ(FormatCScientific(1.5, 6), "1.500000e+00");
  EXPECT_EQ(FormatCScientific(-0.001234, 6), "-1.234000e-03");
  EXPECT_EQ(FormatCScientific(0, 6), "0.000000e+00");
  EXPECT_EQ(FormatCScientific(-0.0, 6), "0.000000e+00");
  EXPECT_EQ(FormatCScientific(1e100, 6), "1.000000e+100");
  EXPECT_EQ(FormatCScientific(2.5, 0), "2e+00");
  EXPECT_EQ(FormatCGeneral(0.25, 10), "0.25");
  EXPECT_EQ(FormatCGeneral(4, 10), "4");
  EXPECT_EQ(FormatCGeneral(1e10, 10), "1e+10");
  EXPECT_EQ(FormatCGeneral(9999999999.0, 10), "9999999999");
  EXPECT_EQ(FormatCGeneral(0.0001, 10), "0.0001");
  EXPECT_EQ(FormatCGeneral(0.00001, 10), "1e-05");
  EXPECT_EQ(FormatCGeneral(1.0 / 3, 10), "0.3333333333");
}

// The round-trip writer uses a lowercase e with a sign (1e+300) and writes -0.0 as 0.
TEST(RoundTripFormat, WritesTheShortestTextThatReadsBackExactly) {
  EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
  EXPECT_EQ(FormatRoundTrip(-0.4999), "-0.4999");
  EXPECT_EQ(FormatRoundTrip(1e300), "1e+300");
  EXPECT_EQ(FormatRoundTrip(-0.0), "0");
  std::mt19937_64 random(7);
  for (int i = 0; i < 10000; ++i) {
    double value;
    // Random 64-bit patterns reinterpreted as doubles reach every exponent, subnormals included;
    // NaN and infinity patterns are skipped.
    const std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string text = FormatRoundTrip(value);
    double back = 0;
    // from_chars ignores the locale, so this check does not depend on the process's locale.
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(back, value) << text;
    // The longest text is 24 characters, for example -2.2250738585072014e-308: a sign, 17 digits,
    // a point and e-308.
    ASSERT_LE(text.size(), 24u) << text;
  }
}

// With a locale whose decimal separator is a comma, every writer and reader
// still uses the point. Skipped where no such locale is installed.
TEST(Locale, DoesNotChangeTheDecimalSeparator) {
  const char* found = nullptr;
  // The first name that setlocale accepts is used; a null return means that locale is not
  // installed.
  for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE", "ru_RU"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      found = name;
      break;
    }
  }
  if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FormatFloat("0.###", 1.5), "1.5");
  EXPECT_EQ(FormatGeneral(0.5), "0.5");
  EXPECT_EQ(FormatCGeneral(0.5, 10), "0.5");
  EXPECT_EQ(FormatCScientific(1.5, 6), "1.500000e+00");
  EXPECT_EQ(ReadDecimal("1.5"), 1.5);
  // The whole-text reader rejects the comma form outright rather than reading 1 and stopping.
  EXPECT_EQ(ReadDecimal("1,5"), 0);
  // setlocale is process-wide, so the C locale is put back for later tests; only EXPECT checks
  // come before this line, so it runs whenever a locale was set.
  std::setlocale(LC_ALL, "C");
}

// ---------------------------------------------------------------------------
// Readers

struct IntegerCase {
  const char* text;
  int expected;
};

// Quotes the text so leading and trailing blanks stay visible.
void PrintTo(const IntegerCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

// Named by the text read, whose blanks matter.
template <class Case>
std::string TextCaseName(const ::testing::TestParamInfo<Case>& testCase) {
  return "Text_" + test::CaseName(testCase.param.text);
}

class IntegerReader : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerReader, ReadsDecimalIntegersAndZeroForAnythingElse) {
  EXPECT_EQ(ReadInteger(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Blanks and tabs around the number are skipped, but one inside makes the text unreadable. Leading
// zeros and a plus sign are accepted. Text with a point, an exponent or extra letters reads as
// zero, while a number beyond the int range saturates to INT_MAX or INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerReader,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"42", 42}, IntegerCase{"-17", -17},
                      IntegerCase{"+5", 5}, IntegerCase{"  12\t", 12}, IntegerCase{"007", 7},
                      IntegerCase{"", 0}, IntegerCase{"   ", 0}, IntegerCase{"-", 0},
                      IntegerCase{"1.5", 0}, IntegerCase{"12abc", 0}, IntegerCase{"1 2", 0},
                      IntegerCase{"1e3", 0}, IntegerCase{"--1", 0}, IntegerCase{"abc", 0},
                      IntegerCase{"2147483647", INT_MAX}, IntegerCase{"-2147483648", INT_MIN},
                      IntegerCase{"99999999999999999999", INT_MAX},
                      IntegerCase{"-99999999999999999999", INT_MIN}),
                         TextCaseName<IntegerCase>);

TEST(IntegerReader, GivesTheFallbackForText) {
  // The second argument replaces zero as the result for unreadable text; a readable value still
  // wins.
  EXPECT_EQ(ReadInteger("x", 7), 7);
  EXPECT_EQ(ReadInteger("3", 7), 3);
}

struct DecimalCase {
  const char* text;
  double whole;   // ReadDecimal
  double prefix;  // ReadDecimalPrefix
};

void PrintTo(const DecimalCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class DecimalReaders : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalReaders, ReadWithThePointOnly) {
  const DecimalCase& c = GetParam();
  EXPECT_EQ(ReadDecimal(c.text), c.whole) << '"' << c.text << '"';
  EXPECT_EQ(ReadDecimalPrefix(c.text), c.prefix) << '"' << c.text << '"';
}

// ReadDecimal needs the whole text, apart from surrounding blanks, to be a number, while
// ReadDecimalPrefix reads the longest leading number. So 1,5 gives 0 and 1, and 1e or 1e+ also
// give 0 and 1 because a dangling exponent is not taken. Both refuse inf, nan and hexadecimal.
// Both give 0 for a value that overflows, like 1e999, or underflows, like 1e-999.
INSTANTIATE_TEST_SUITE_P(
    Table, DecimalReaders,
    ::testing::Values(
        DecimalCase{"1.5", 1.5, 1.5}, DecimalCase{"-0.25", -0.25, -0.25}, DecimalCase{"+2", 2, 2},
        DecimalCase{" 3.5 ", 3.5, 3.5}, DecimalCase{".5", 0.5, 0.5}, DecimalCase{"5.", 5, 5},
        DecimalCase{"1e3", 1000, 1000}, DecimalCase{"1.5E-2", 0.015, 0.015},
        DecimalCase{"2e+2", 200, 200}, DecimalCase{"0.1", 0.1, 0.1}, DecimalCase{"", 0, 0},
        DecimalCase{"abc", 0, 0}, DecimalCase{".", 0, 0}, DecimalCase{"-", 0, 0},
        DecimalCase{"1,5", 0, 1}, DecimalCase{"0.25abc", 0, 0.25}, DecimalCase{"1e", 0, 1},
        DecimalCase{"1e+", 0, 1}, DecimalCase{"2.5.1", 0, 2.5}, DecimalCase{"inf", 0, 0},
        DecimalCase{"nan", 0, 0}, DecimalCase{"infinity", 0, 0}, DecimalCase{"0x10", 0, 0},
        DecimalCase{"1e999", 0, 0}, DecimalCase{"-1e999", 0, 0}, DecimalCase{"1e-999", 0, 0},
        DecimalCase{"0.0000001e-400", 0, 0}, DecimalCase{"1000e-310", 1e-307, 1e-307},
        DecimalCase{"1.7976931348623157e308", 1.7976931348623157e308, 1.7976931348623157e308}),
                         TextCaseName<DecimalCase>);

TEST(DecimalReaders, ReadBackWhatTheGeneralFormatWrites) {
  const unsigned seed = 3;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> power(-300, 300);
  for (int trial = 0; trial < 5000; ++trial) {
    const double value = mantissa(random) * std::pow(10.0, power(random));
    const std::string text = FormatGeneral(value);
    // The reader must agree with stod bit for bit on every text FormatGeneral writes, across
    // magnitudes up to about 1e300.
    ASSERT_EQ(ReadDecimal(text), std::stod(text)) << text << " seed " << seed;
  }
}

TEST(DecimalReaders, GiveTheFallbackForText) {
  EXPECT_EQ(ReadDecimal("x", -1), -1);
  // Overflow counts as unreadable and gives the fallback.
  EXPECT_EQ(ReadDecimal("1e999", -1), -1);
  EXPECT_EQ(ReadDecimal("1e-999", -1), 0);  // too small is zero, not text
}

// Unreadable text gives the lower bound of the range (x gives 1, and 2 in the second range). An
// integer too large for int still ends at the upper end, so 99999999999 gives 1000.
TEST(ClampedReaders, ClampTheReadValueIntoTheRange) {
  EXPECT_EQ(ReadClampedInteger("250", 0, 100), 100);
  EXPECT_EQ(ReadClampedInteger("-3", 0, 100), 0);
  EXPECT_EQ(ReadClampedInteger("42", 0, 100), 42);
  EXPECT_EQ(ReadClampedInteger("x", 1, 5), 1);
  EXPECT_EQ(ReadClampedInteger("99999999999", 0, 1000), 1000);
  EXPECT_EQ(ReadClampedDecimal("150.5", 0, 100), 100);
  EXPECT_EQ(ReadClampedDecimal("-1", 0, 100), 0);
  EXPECT_EQ(ReadClampedDecimal("12.5", 0, 100), 12.5);
  EXPECT_EQ(ReadClampedDecimal("x", 2, 100), 2);
}

}  // namespace
}  // namespace vorenta
