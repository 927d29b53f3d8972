#include "core/digit_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace vorenta {
namespace {

// The direct reading, one character at a time: the oracle.
std::size_t DigitRunLength(const std::string& text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  return n;
}

std::uint64_t Packed(const std::string& eight) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(eight[i])} << (8 * i);
  return word;
}

// Every run length 0..8 ended by each kind of character that is not a digit,
// the neighbours of "0" and "9" and bytes with the high bit set among them
// (whose low seven bits would be digits), followed by digits again so that a
// miscount would show.
TEST(DigitRunsTest, EightCharactersAtOnceMatchTheDirectReading) {
  const std::string enders = std::string("/:.;e-+ ") + '\0' + '\x80' + '\xB0' + '\xB9' + '\xFF' + '\x7F';
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digit(0, 9);
  for (std::size_t length = 0; length <= 8; ++length) {
    for (const char ender : enders) {
      for (int trial = 0; trial < 20; ++trial) {
        std::string eight;
        for (std::size_t i = 0; i < 8; ++i) eight += static_cast<char>('0' + digit(random));
        if (length < 8) eight[length] = ender;
        const std::uint64_t word = Packed(eight);
        ASSERT_EQ(LeadingDigitCount(word), DigitRunLength(eight)) << eight;
        if (length == 0) continue;
        ASSERT_EQ(LeadingDigitsValue(word, length), std::stoull(eight.substr(0, length))) << eight;
      }
    }
  }
}

// Runs of any length at any distance from the end of the text, continuing a
// mantissa: the same value modulo 2^64 and the same length as the direct
// loop, reading nothing past the end.
TEST(DigitRunsTest, AccumulatesRunsOfAnyLength) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> runLength(0, 40);
  std::uniform_int_distribution<int> tailLength(0, 9);
  for (int trial = 0; trial < 20000; ++trial) {
    std::string text;
    for (int n = runLength(random); n > 0; --n) text += static_cast<char>('0' + digit(random));
    const int tail = tailLength(random);
    if (tail > 0) text += ';' + std::string(static_cast<std::size_t>(tail - 1), '7');
    std::uint64_t expected = 12345;
    const std::size_t length = DigitRunLength(text);
    for (std::size_t i = 0; i < length; ++i) expected = expected * 10 + static_cast<unsigned>(text[i] - '0');
    // Exactly the text's characters on the heap, so that AddressSanitizer
    // sees any read past them.
    auto exact = std::make_unique<char[]>(text.size());
    if (!text.empty()) std::memcpy(exact.get(), text.data(), text.size());
    std::uint64_t mantissa = 12345;
    ASSERT_EQ(AccumulateDigits(exact.get(), exact.get() + text.size(), mantissa), length) << text;
    ASSERT_EQ(mantissa, expected) << text;
  }
}

}  // namespace
}  // namespace vorenta
