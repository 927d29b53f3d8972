/*
 * Checks how data lines are split into tokens and how numbers are read. NextToken and CountTokens
 * split a line at runs of separators. IsDateToken, IsTimeToken and ConvertNumberToken classify a
 * token in that order, and IsValidDataToken must reach the same verdict. PlainNumberTokenLength
 * and ReadPlainNumberToken are one-pass paths that measure or read a line's leading token,
 * returning 0 to leave it to the full rules. Seeded random trials compare the conversions with
 * std::from_chars.
 */
#include "core/data_file_tokens.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/case_names.h"

namespace vorenta {
namespace {

// NextToken advances position past each token and returns an empty view at the end of the line,
// which ends the loop.
std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t position = 0;
  for (std::string_view t = NextToken(line, position); !t.empty(); t = NextToken(line, position)) tokens.emplace_back(t);
  return tokens;
}

// The separators seen here are semicolon, blank, tab and line feed; a line holding only separators
// has no tokens.
TEST(TokeniserTest, RunsOfSeparatorsCountAsOne) {
  EXPECT_EQ(Tokens(";; 1.5\t\t-2;;3 \n"), (std::vector<std::string>{"1.5", "-2", "3"}));
  EXPECT_EQ(CountTokens(" ;\t\n"), 0u);
  EXPECT_EQ(CountTokens(""), 0u);
  EXPECT_EQ(CountTokens("a"), 1u);
  // A NUL byte is an ordinary character, not a separator.
  EXPECT_EQ(Tokens(std::string_view("1\0002 3", 5)), (std::vector<std::string>{std::string("1\0002", 3), "3"}));
}

enum class Kind { Date, Time, Number, Invalid };

struct TokenCase {
  const char* token;
  Kind kind;
  double value;  // for numbers
};

void PrintTo(const TokenCase& c, std::ostream* out) { *out << '"' << c.token << '"'; }

// The order matters. 20050131 and 123456 are also valid numbers, but they classify as a date and a
// time because those checks run first.
Kind Classify(std::string_view token) {
  double ignored = 0.0;
  if (IsDateToken(token)) return Kind::Date;
  if (IsTimeToken(token)) return Kind::Time;
  return ConvertNumberToken(token, ignored) ? Kind::Number : Kind::Invalid;
}

std::string TokenCaseName(const ::testing::TestParamInfo<TokenCase>& testCase) {
  return test::CaseName(testCase.param.token);
}

class TokenKindTest : public ::testing::TestWithParam<TokenCase> {};

// value starts at 12345 so that a conversion which never writes fails the check. signbit tells -0
// from 0, which compare equal.
TEST_P(TokenKindTest, ClassifiesAndConverts) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(Classify(c.token), c.kind) << c.token;
  EXPECT_EQ(IsValidDataToken(c.token), c.kind != Kind::Invalid) << c.token;
  if (c.kind != Kind::Number) return;
  double value = 12345.0;
  ASSERT_TRUE(ConvertNumberToken(c.token, value));
  EXPECT_EQ(value, c.value) << c.token;
  EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.token;
}

// Eight-digit integers and dotted dates in either order are dates. 3101.2005 is not a date shape
// and reads as a number, and seven digits are a number.
INSTANTIATE_TEST_SUITE_P(
    Dates, TokenKindTest,
    ::testing::Values(TokenCase{"20050131", Kind::Date, 0}, TokenCase{"31.01.2005", Kind::Date, 0},
                      TokenCase{"2005.01.31", Kind::Date, 0}, TokenCase{"3101.2005", Kind::Number, 3101.2005},
                      TokenCase{"1.1.1.1.", Kind::Invalid, 0}, TokenCase{"2005013", Kind::Number, 2005013}),
                         TokenCaseName);

// Six-digit integers and h:mm or hh:mm are times. A seconds field or a one-digit minute is
// invalid, and five or seven digits read as numbers.
INSTANTIATE_TEST_SUITE_P(Times, TokenKindTest,
                         ::testing::Values(TokenCase{"123456", Kind::Time, 0}, TokenCase{"9:30", Kind::Time, 0},
                                           TokenCase{"12:30", Kind::Time, 0}, TokenCase{"12:30:15", Kind::Invalid, 0},
                                           TokenCase{"1:2", Kind::Invalid, 0}, TokenCase{"12345", Kind::Number, 12345},
                                           TokenCase{"1234567", Kind::Number, 1234567}),
                         TokenCaseName);

// Signs, missing integer or fraction digits and either exponent letter are accepted. Underflow
// keeps the token's sign, and the largest finite double is still taken.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TokenKindTest,
    ::testing::Values(TokenCase{"0.123456", Kind::Number, 0.123456}, TokenCase{"-1.234567e-03", Kind::Number, -1.234567e-03},
                      TokenCase{"+2.5", Kind::Number, 2.5}, TokenCase{"-.5", Kind::Number, -0.5},
                      TokenCase{"5.", Kind::Number, 5.0}, TokenCase{"1E5", Kind::Number, 1e5},
                      TokenCase{"1e+5", Kind::Number, 1e5}, TokenCase{"-0", Kind::Number, -0.0},
                      TokenCase{"4.9e-324", Kind::Number, 4.9e-324},
                      // below the smallest subnormal: a zero of the token's sign
                      TokenCase{"1e-999", Kind::Number, 0.0}, TokenCase{"-0.0001e-400", Kind::Number, -0.0},
                      TokenCase{"1.7976931348623157e308", Kind::Number, 1.7976931348623157e308}),
                         TokenCaseName);

// All of these are refused: words for NaN and infinity, anything past the largest double,
// hexadecimal, extra points or signs, a trailing letter and a leading blank.
INSTANTIATE_TEST_SUITE_P(
    Rejected, TokenKindTest,
    ::testing::Values(TokenCase{"nan", Kind::Invalid, 0}, TokenCase{"inf", Kind::Invalid, 0},
                      TokenCase{"-inf", Kind::Invalid, 0}, TokenCase{"+infinity", Kind::Invalid, 0},
                      TokenCase{"NaN", Kind::Invalid, 0}, TokenCase{"1e999", Kind::Invalid, 0},
                      TokenCase{"-1e309", Kind::Invalid, 0}, TokenCase{"1.8e308", Kind::Invalid, 0},
                      TokenCase{"0.0001e313", Kind::Invalid, 0}, TokenCase{"1.2.3", Kind::Invalid, 0},
                      TokenCase{"+-1", Kind::Invalid, 0}, TokenCase{"--1", Kind::Invalid, 0},
                      TokenCase{"0x10", Kind::Invalid, 0}, TokenCase{"1e", Kind::Invalid, 0},
                      TokenCase{"e5", Kind::Invalid, 0}, TokenCase{".", Kind::Invalid, 0},
                      TokenCase{"+", Kind::Invalid, 0}, TokenCase{"t", Kind::Invalid, 0},
                      TokenCase{"12a", Kind::Invalid, 0}, TokenCase{" 1", Kind::Invalid, 0}),
                         TokenCaseName);

// IsValidDataToken decides most tokens without converting; it must agree with
// the definition (date, time, or convertible) on every token.
TEST(IsValidDataTokenTest, AgreesWithDefinitionOnRandomTokens) {
  // A fixed seed makes every trial repeatable, and it is printed with any failing token.
  constexpr unsigned kSeed = 20240611;
  std::mt19937 random(kSeed);
  // '0' appears four times so zeros come up more often; ':' and 'x' bring in time shapes and
  // refused tokens.
  const std::string alphabet = "0123456789000.+-eE:x";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 12);
  for (int trial = 0; trial < 200000; ++trial) {
    std::string token;
    for (int n = length(random); n > 0; --n) token += alphabet[pick(random)];
    // Every thousandth trial appends an exponent of trial % 700, a multiple of 100 from 0 to 600,
    // bringing in tokens past the overflow edge.
    if (trial % 1000 == 0) {
      token += 'e';
      token += std::to_string(trial % 700);
    }
    EXPECT_EQ(IsValidDataToken(token), Classify(token) != Kind::Invalid) << token << " seed " << kSeed;
  }
  for (const char* token : {"1e307", "9e299", "1e308", "2e308", "0.00001e310", "123e-310", "1e0300"}) {
    EXPECT_EQ(IsValidDataToken(token), Classify(token) != Kind::Invalid) << token;
  }
  // 350 nines overflow a double on their own, but the e-100 brings the value to about 1e250.
  // Validity must therefore follow the exponent, not the digit count.
  EXPECT_TRUE(IsValidDataToken(std::string(350, '9') + "e-100"));
  EXPECT_FALSE(IsValidDataToken(std::string(350, '9')));
}

struct PlainLengthCase {
  const char* text;
  std::size_t length;
};

void PrintTo(const PlainLengthCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class PlainNumberTokenLengthTest : public ::testing::TestWithParam<PlainLengthCase> {};

// The length of a number token decided in one pass, or 0 when the full rules
// decide (dates, times, anything malformed, magnitudes near overflow).
TEST_P(PlainNumberTokenLengthTest, MeasuresTheLeadingToken) {
  // Per these cases, magnitudes near 1e300 are left to the full rules: 1e298 is measured, but
  // 1e300 and 123e297 are not. A tiny value such as 0.001e-999 is measured, and an eight-digit
  // integer is measured like any number. Anything malformed, date- or time-shaped, or empty gives
  // 0.
  EXPECT_EQ(PlainNumberTokenLength(GetParam().text), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainNumberTokenLengthTest,
    ::testing::Values(PlainLengthCase{"0.123456;-1.234567e-03", 8}, PlainLengthCase{"-1.234567e-03", 13},
                      PlainLengthCase{"+.5\t7", 3}, PlainLengthCase{"7. 1", 2}, PlainLengthCase{"1E+5\n", 4},
                      PlainLengthCase{"20050131;1", 8}, PlainLengthCase{"1e298", 5}, PlainLengthCase{"1e300", 0},
                      PlainLengthCase{"123e297;", 0}, PlainLengthCase{"0.001e-999", 10}, PlainLengthCase{"1e", 0},
                      PlainLengthCase{"1e+;2", 0}, PlainLengthCase{"1e5x", 0}, PlainLengthCase{"1x", 0},
                      PlainLengthCase{"31.01.2005", 0}, PlainLengthCase{"12:30", 0}, PlainLengthCase{".", 0},
                      PlainLengthCase{"-", 0}, PlainLengthCase{"+-1", 0}, PlainLengthCase{"", 0},
                      PlainLengthCase{";1", 0}, PlainLengthCase{"1e0300", 0}, PlainLengthCase{"1e99999", 0}),
    [](const ::testing::TestParamInfo<PlainLengthCase>& param) { return "Case" + std::to_string(param.index); });

// By default, up to 17 digits each side of the point, exponents within ±40, and no exponent unless
// asked for.
struct DecimalShape {
  std::size_t leadingZeros = 0;
  int mostDigits = 17;
  int mostExponent = 40;
  bool withExponent = false;
};

// A random decimal magnitude: leading zeros, up to `mostDigits` digits on
// either side of the point (a "5" after a lone point or zeros), and an
// exponent within +-`mostExponent` when asked for.
std::string RandomDecimal(std::mt19937& random, const DecimalShape& shape) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> count(0, shape.mostDigits);
  std::uniform_int_distribution<int> exponent(-shape.mostExponent, shape.mostExponent);
  std::string magnitude(shape.leadingZeros, '0');
  // The integer and fraction digit counts are drawn separately, and either may be zero.
  for (int n = count(random); n > 0; --n) magnitude += static_cast<char>('0' + digit(random));
  magnitude += '.';
  for (int n = count(random); n > 0; --n) magnitude += static_cast<char>('0' + digit(random));
  // The lone point and the zero-only "0." and "00." get a 5 appended, so "." is never produced.
  if (magnitude == "." || magnitude == "0." || magnitude == "00.") magnitude += '5';
  if (shape.withExponent) {
    magnitude += 'e';
    magnitude += std::to_string(exponent(random));
  }
  return magnitude;
}

// Every accepted number reads as the correctly rounded double of its decimal
// value (which std::from_chars gives), with leading zeros, 14 to 17
// significant digits and exponents on both sides of the exact-power limit.
TEST(ConvertNumberTokenTest, RoundsCorrectlyOnRandomDecimals) {
  constexpr unsigned kSeed = 20261212;
  std::mt19937 random(kSeed);
  for (int trial = 0; trial < 200000; ++trial) {
    const std::string magnitude =
        RandomDecimal(random, {.leadingZeros = static_cast<std::size_t>(trial % 3), .mostDigits = 17, .mostExponent = 40,
                               .withExponent = trial % 2 == 0});
    double expected = 0.0;
    // from_chars reads the unsigned magnitude. The sign is then added to the token and to the
    // expected value, in one trial of four.
    std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), expected);
    const bool negative = trial % 4 == 1;
    std::string token = magnitude;
    if (negative) token.insert(token.begin(), '-');
    double value = 0.0;
    ASSERT_TRUE(ConvertNumberToken(token, value)) << token << " seed " << kSeed;
    EXPECT_EQ(value, negative ? -expected : expected) << token << " seed " << kSeed;
  }
}

struct PlainReadCase {
  const char* text;
  std::size_t length;  // 0: left to the full rules
};

void PrintTo(const PlainReadCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ReadPlainNumberTokenTest : public ::testing::TestWithParam<PlainReadCase> {};

// The one-pass conversion takes what one rounding settles exactly and leaves
// the rest (mantissas above 2^53 or of 20 digits and more, powers of ten
// beyond 10^22) to the full rules; what it takes is the correctly rounded
// double of the leading token.
TEST_P(ReadPlainNumberTokenTest, ReadsTheLeadingTokenExactlyOrLeavesIt) {
  const std::string_view text = GetParam().text;
  double value = 12345.0;
  // A returned length of 0 must leave value at its 12345 sentinel.
  const std::size_t length = ReadPlainNumberToken(text, value);
  ASSERT_EQ(length, GetParam().length);
  if (length == 0) {
    EXPECT_EQ(value, 12345.0);
    return;
  }
  std::string_view token = text.substr(0, length);
  const bool negative = token.front() == '-';
  // The sign is removed first because from_chars does not accept a leading plus.
  if (token.front() == '-' || token.front() == '+') token.remove_prefix(1);
  double expected = 0.0;
  std::from_chars(token.data(), token.data() + token.size(), expected);
  EXPECT_EQ(value, negative ? -expected : expected);
  EXPECT_EQ(std::signbit(value), negative);
}

// Per these cases, the one-pass read takes 2^53 (9007199254740992) but not 2^53 + 1, and 1e-22 and
// 1e22 but not 1e-23 or 1e23. It takes the 15-digit mantissa of 1234567.87654321, but not
// 12345678876543210, which tops 2^53. Leading zeros do not count against the digit limit, and a
// zero mantissa is taken whatever its exponent.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadPlainNumberTokenTest,
    ::testing::Values(PlainReadCase{"0.123456;-1.234567e-03", 8}, PlainReadCase{"-1.234567e-03\n", 13},
                      PlainReadCase{"9007199254740992 1", 16}, PlainReadCase{"9007199254740993", 0},
                      PlainReadCase{"900719925474099.2", 17}, PlainReadCase{"0.0000000000000000000001", 24},
                      PlainReadCase{"0.00000000000000000000001", 0}, PlainReadCase{"1e22", 4},
                      PlainReadCase{"1e23", 0}, PlainReadCase{"000000000000000000000012.5", 26},
                      PlainReadCase{"1234567890123456789", 0}, PlainReadCase{"-0.0e5000", 9},
                      PlainReadCase{"-0", 2}, PlainReadCase{"+.5\t", 3}, PlainReadCase{"12345678.876543210", 0},
                      PlainReadCase{"1234567.87654321", 16}, PlainReadCase{"20050131", 8},
                      PlainReadCase{"31.01.2005", 0}, PlainReadCase{"1e", 0}, PlainReadCase{"1x", 0},
                      PlainReadCase{".", 0}, PlainReadCase{"", 0}),
    [](const ::testing::TestParamInfo<PlainReadCase>& param) { return "Case" + std::to_string(param.index); });

// Tokens of random lengths within random lines: the leading token is read
// where one pass settles it, and then as from_chars reads it.
TEST(ReadPlainNumberTokenTest, AgreesWithFromCharsOnRandomLines) {
  // Each line has a leading minus in one trial of three, up to 21 digits each side, and a second
  // token after one of four separators. The length check makes sure only the leading token is
  // consumed.
  constexpr unsigned kSeed = 20261213;
  std::mt19937 random(kSeed);
  const std::string separators = "; \t\n";
  int read = 0;
  for (int trial = 0; trial < 100000; ++trial) {
    std::string token = trial % 3 == 0 ? "-" : "";
    token += RandomDecimal(random, {.mostDigits = 21, .mostExponent = 30, .withExponent = trial % 2 == 0});
    std::string line = token;
    line += separators[static_cast<std::size_t>(trial) % separators.size()];
    line += "1.5";
    double value = 0.0;
    const std::size_t length = ReadPlainNumberToken(line, value);
    if (length == 0) continue;
    ++read;
    ASSERT_EQ(length, token.size()) << line;
    double expected = 0.0;
    const std::size_t start = token.front() == '-' ? 1 : 0;
    std::from_chars(token.data() + start, token.data() + token.size(), expected);
    ASSERT_EQ(value, start == 1 ? -expected : expected) << line << " seed " << kSeed;
  }
  // The short tokens of the usual files take this path.
  EXPECT_GT(read, 20000);
}

// Both an overflowing token and an empty one are refused, and neither changes value from 7.
TEST(ConvertNumberTokenTest, RejectionLeavesValueUntouched) {
  double value = 7.0;
  EXPECT_FALSE(ConvertNumberToken("1e999", value));
  EXPECT_FALSE(ConvertNumberToken("", value));
  EXPECT_EQ(value, 7.0);
}

}  // namespace
}  // namespace vorenta
