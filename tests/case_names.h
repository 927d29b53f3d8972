#pragma once
// Names for the cases of parameterised tables, so that a failing case says
// which length, radix, format or file it is instead of an index and a dump
// of its bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace vorenta::test {

// `text` spelled with letters, digits and underscores only, as test names
// must be: signs, points and the like become words, so that different texts
// stay different ("-0.5" -> "minus_0_dot_5"); spaces inside separate, spaces
// at either end are spelled (" 1" -> "space_1"); commas, quotes and
// brackets only separate.
inline std::string CaseName(std::string_view text) {
  std::string name;
  const auto separate = [&name] {
    if (!name.empty() && name.back() != '_') name += '_';
  };
  const auto word = [&](const char* spelled) {
    separate();
    name += spelled;
    name += '_';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool atEnd = i == 0 || i + 1 == text.size();
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      name += c;
      continue;
    }
    switch (c) {
      case ' ': atEnd ? word("space") : separate(); break;
      case '\t': word("tab"); break;
      case '\n': word("newline"); break;
      case '\r': word("return"); break;
      case '-': word("minus"); break;
      case '+': word("plus"); break;
      case '.': word("dot"); break;
      case ':': word("colon"); break;
      case ';': word("semicolon"); break;
      case '#': word("hash"); break;
      case ',': case '"': case '\'': case '(': case ')': case '[': case ']': case '{': case '}': case '<': case '>':
      case '=': case '/':
        separate();
        break;
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        word(hex);
      }
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}

// `value` in the shortest text that reads back to it, so that close values
// of a table keep different names.
inline std::string ShortestText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// A name generator: `prefix` followed by the case as GoogleTest prints it
// (through the PrintTo of its type where it has one), spelled as above.
struct PrintedCaseName {
  const char* prefix = "";
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return prefix + CaseName(::testing::PrintToString(info.param));
  }
};

}  // namespace vorenta::test
