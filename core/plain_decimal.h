#pragma once
// One pass over the usual number token of a data file: the pass that finds
// where the token ends also checks its syntax and, for the common short
// decimals, yields the exact double. Tokens it cannot settle (overlong
// mantissas, large exponents, anything malformed) are left to the full rules
// of ConvertNumberToken.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/digit_runs.h"
#include "core/token_separators.h"

namespace vorenta {

// What one pass found at the start of a text.
struct PlainDecimal {
  // Characters of the token: a sign, digits with an optional fraction, an
  // optional exponent, ending at a separator (";", space, tab, line feed) or
  // at the end of the text. 0 when the start of the text is no such token.
  std::size_t length = 0;
  bool negative = false;
  // The digits without the point and leading zeros, exact when
  // significantDigits <= 19.
  std::uint64_t mantissa = 0;
  std::size_t significantDigits = 0;
  // Significant digits before the point (leading zeros not counted).
  std::size_t significantIntegerDigits = 0;
  // Minus the number of digits after the point.
  long long fractionExponent = 0;
  // The written exponent; its reading stops past 1000, so a larger one leaves
  // a digit unread and the token is refused.
  long long writtenExponent = 0;
};

// Scans the token at the start of `text`; leading zeros are skipped and digit
// runs read eight characters at a time.
inline PlainDecimal ScanPlainDecimal(std::string_view text) {
  PlainDecimal found;
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p < end && (*p == '+' || *p == '-')) found.negative = *p++ == '-';
  const char* const integerStart = p;
  while (p < end && *p == '0') ++p;
  found.significantIntegerDigits = AccumulateDigits(p, end, found.mantissa);
  p += found.significantIntegerDigits;
  bool anyDigit = p > integerStart;
  found.significantDigits = found.significantIntegerDigits;
  if (p < end && *p == '.') {
    const char* const fractionStart = ++p;
    if (found.significantDigits == 0) {
      while (p < end && *p == '0') ++p;
    }
    const std::size_t run = AccumulateDigits(p, end, found.mantissa);
    p += run;
    found.significantDigits += run;
    found.fractionExponent = -(p - fractionStart);
    anyDigit = anyDigit || p > fractionStart;
  }
  if (!anyDigit) return {};
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    const char* const exponentStart = p;
    long long written = 0;
    for (; p < end && *p >= '0' && *p <= '9' && written < 1000; ++p) written = written * 10 + (*p - '0');
    if (p == exponentStart) return {};
    found.writtenExponent = negativeExponent ? -written : written;
  }
  if (p < end && !IsTokenSeparator(*p)) return {};
  found.length = static_cast<std::size_t>(p - text.data());
  return found;
}

// True when the scanned magnitude is far below the largest double (under
// 10^300): the token then converts whatever its digits are.
constexpr bool FarFromOverflow(const PlainDecimal& found) {
  return static_cast<long long>(found.significantIntegerDigits) + found.writtenExponent < 300;
}

static_assert(FLT_EVAL_METHOD == 0, "the exact fast path needs double arithmetic without extended intermediates");

// The exact double of a scanned token when one rounding gives it (Clinger's
// fast path: a mantissa of at most 2^53 and a power of ten of at most 10^22
// are exact doubles, so one multiplication or division rounds correctly).
// False, leaving `value` untouched, otherwise.
inline bool ExactPlainValue(const PlainDecimal& found, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr long long kLargestExactPower = 22;
  constexpr std::uint64_t kLargestExactMantissa = std::uint64_t{1} << 53;
  if (found.length == 0 || found.significantDigits > 19 || found.mantissa > kLargestExactMantissa) return false;
  const long long exponent = found.fractionExponent + found.writtenExponent;
  double magnitude = 0.0;
  if (found.mantissa == 0) {
    magnitude = 0.0;
  } else if (exponent >= 0 && exponent <= kLargestExactPower) {
    magnitude = static_cast<double>(found.mantissa) * kPowersOfTen[exponent];
  } else if (exponent < 0 && exponent >= -kLargestExactPower) {
    magnitude = static_cast<double>(found.mantissa) / kPowersOfTen[-exponent];
  } else {
    return false;
  }
  value = found.negative ? -magnitude : magnitude;
  return true;
}

}  // namespace vorenta
