/*
 * Compares two typed names while ignoring ASCII letter case and every blank (carriage return,
 * vertical tab and form feed included), walking both strings with cursors that skip blanks.
 */
#include "core/typed_name.h"

namespace vorenta {
namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Position of the next character at or after `position` that is not blank.
std::size_t SkipBlanks(std::string_view text, std::size_t position) {
  while (position < text.size() && IsBlank(text[position])) ++position;
  return position;
}

}  // namespace

bool SameTypedName(std::string_view typed, std::string_view name) {
  std::size_t i = SkipBlanks(typed, 0);
  std::size_t j = SkipBlanks(name, 0);
  while (i < typed.size() && j < name.size()) {
    if (AsciiLower(typed[i]) != AsciiLower(name[j])) return false;
    i = SkipBlanks(typed, i + 1);
    j = SkipBlanks(name, j + 1);
  }
  // Equal only if both cursors end together: "ab" against "a b c" stops with j short, so the
  // result is false.
  return i == typed.size() && j == name.size();
}

}  // namespace vorenta
