#pragma once
// The lexical rules of data files: tokens, date and time tokens, and the
// strict, locale-free conversion of number tokens. Lines reach these
// functions with carriage returns removed and commas already turned into
// points (DataFileLineReader).

#include <cstddef>
#include <string_view>

#include "core/plain_decimal.h"
#include "core/token_separators.h"

namespace vorenta {

// The next token of `line` at or after `position`, which is moved past it.
// Runs of separators count as one; empty tokens do not exist. Returns an
// empty view when no token is left. Inline: it runs for every token of both
// passes over a file.
inline std::string_view NextToken(std::string_view line, std::size_t& position) {
  const std::size_t size = line.size();
  position = SkipTokenSeparators(line, position);
  const std::size_t start = position;
  while (position < size && !IsTokenSeparator(line[position])) ++position;
  return line.substr(start, position - start);
}

// Number of tokens in `line`.
std::size_t CountTokens(std::string_view line);

// Digits and "." only, exactly 8 digits, and no "." or exactly two
// (20050131, 31.01.2005).
bool IsDateToken(std::string_view token);

// Digits and ":" only, with one ":" and 3 or 4 digits (9:30, 12:30), or no
// ":" and exactly 6 digits (123000).
bool IsTimeToken(std::string_view token);

// Converts the whole token as a decimal number with "." as decimal
// separator: optional sign ("+" or "-"), digits with an optional fraction,
// optional exponent. Locale-free. Returns false, leaving `value` untouched,
// for anything else, including "nan", "inf", hexadecimal forms, a token with
// trailing characters, and a magnitude above the largest double (1e999). A
// magnitude below the smallest subnormal (1e-999) reads as a zero of the
// token's sign.
bool ConvertNumberToken(std::string_view token, double& value);

// Length of the number token at the start of `text` when one pass over it
// shows that ConvertNumberToken accepts it: a decimal (sign, digits, fraction,
// exponent) ending at a separator or at the end of `text`, whose magnitude is
// far from overflow unless it has hundreds of integer digits or a large
// exponent. 0 when the full rules must decide (they may still accept it).
// Inline: it runs for every token of the probe.
inline std::size_t PlainNumberTokenLength(std::string_view text) {
  const PlainDecimal found = ScanPlainDecimal(text);
  return FarFromOverflow(found) ? found.length : 0;
}

// The same pass, converting: the length of the leading number token with
// `value` its correctly rounded double, when one pass settles both; 0, with
// `value` untouched, when the full rules must decide (NextToken and
// ConvertNumberToken). Inline: it runs for every token the reader converts.
inline std::size_t ReadPlainNumberToken(std::string_view text, double& value) {
  const PlainDecimal found = ScanPlainDecimal(text);
  return ExactPlainValue(found, value) ? found.length : 0;
}

// A token the probe accepts: a date, a time, or a number ConvertNumberToken
// accepts.
bool IsValidDataToken(std::string_view token);

}  // namespace vorenta
