#include "core/data_file_tokens.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vorenta {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts the digits of `token`; false when a character other than a digit or
// `mark` occurs. `marks` receives the number of `mark` characters.
bool CountDigitsAndMarks(std::string_view token, char mark, int& digits, int& marks) {
  digits = 0;
  marks = 0;
  for (const char c : token) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c == mark) {
      ++marks;
    } else {
      return false;
    }
  }
  return true;
}

// For a token that std::from_chars found out of range: true when its
// magnitude is below 1 (an underflow), false when above (an overflow). The
// token has already been parsed in full, so its syntax is known to be good.
bool MagnitudeBelowOne(std::string_view token) {
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  // Decimal exponent of the first significant digit, before the explicit
  // exponent: count integer digits after leading zeros, or the zeros after
  // the point.
  long long leading = 0;
  bool significant = false;
  for (; i < token.size() && IsDigit(token[i]); ++i) {
    if (token[i] != '0') significant = true;
    if (significant) ++leading;
  }
  long long position = significant ? leading - 1 : 0;
  if (i < token.size() && token[i] == '.') {
    ++i;
    long long zeros = 0;
    for (; i < token.size() && IsDigit(token[i]); ++i) {
      if (!significant && token[i] != '0') {
        significant = true;
        position = -(zeros + 1);
      }
      if (!significant) ++zeros;
    }
  }
  long long exponent = 0;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    for (; i < token.size() && IsDigit(token[i]); ++i) {
      // Beyond this the verdict cannot change; stop before exponent overflows.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (token[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return position + exponent < 0;
}

}  // namespace

std::size_t CountTokens(std::string_view line) {
  std::size_t count = 0;
  std::size_t position = 0;
  while (!NextToken(line, position).empty()) ++count;
  return count;
}

bool IsDateToken(std::string_view token) {
  int digits = 0;
  int points = 0;
  return CountDigitsAndMarks(token, '.', digits, points) && digits == 8 && (points == 0 || points == 2);
}

bool IsTimeToken(std::string_view token) {
  int digits = 0;
  int colons = 0;
  if (!CountDigitsAndMarks(token, ':', digits, colons)) return false;
  return (colons == 1 && (digits == 3 || digits == 4)) || (colons == 0 && digits == 6);
}

bool ConvertNumberToken(std::string_view token, double& value) {
  std::string_view digits = token;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // from_chars takes no "+" and no second sign; it also takes "inf" and
  // "nan", which the first-character test turns away.
  if (digits.empty() || !(IsDigit(digits.front()) || digits.front() == '.')) return false;
  double converted = 0.0;
  if (ReadPlainNumberToken(token, converted) == token.size()) {
    value = converted;
    return true;
  }
  double magnitude = 0.0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, magnitude, std::chars_format::general);
  if (stop != end) return false;
  if (error == std::errc::result_out_of_range) {
    if (!MagnitudeBelowOne(digits)) return false;
    magnitude = 0.0;
  } else if (error != std::errc{} || !std::isfinite(magnitude)) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

bool IsValidDataToken(std::string_view token) {
  if (token.empty()) return false;
  if (PlainNumberTokenLength(token) == token.size()) return true;
  double ignored = 0.0;
  return IsDateToken(token) || IsTimeToken(token) || ConvertNumberToken(token, ignored);
}

}  // namespace vorenta
