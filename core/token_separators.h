#pragma once
// The field separators of a data file's lines.

#include <cstddef>
#include <string_view>

namespace vorenta {

// True for the field separators ";", space, tab and line feed.
constexpr bool IsTokenSeparator(char c) { return c == ';' || c == ' ' || c == '\t' || c == '\n'; }

// The position of the first character at or after `position` that is not a
// separator (line.size() when none is left).
inline std::size_t SkipTokenSeparators(std::string_view line, std::size_t position) {
  while (position < line.size() && IsTokenSeparator(line[position])) ++position;
  return position;
}

}  // namespace vorenta
