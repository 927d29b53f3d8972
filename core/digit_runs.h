#pragma once
// Runs of decimal digits read eight characters at a time: one load, a few
// masks and three multiplications replace a compare, branch and multiply-add
// per digit. The number tokens of a data file are mostly such runs.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorenta {

// How many of the eight characters packed in `word` (first character in the
// lowest byte) are decimal digits before the first one that is not.
constexpr std::size_t LeadingDigitCount(std::uint64_t word) {
  constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  // Per byte, without carries between bytes: the high bit of low7 + 0x50 is
  // set from "0" (0x30) up, that of low7 + 0x46 from ":" (0x3A) up; a byte
  // with its own high bit set is never a digit.
  const std::uint64_t low7 = word & kLowSeven;
  const std::uint64_t digits = (low7 + 0x5050505050505050ULL) & ~(low7 + 0x4646464646464646ULL) & ~word & kHigh;
  const std::uint64_t others = ~digits & kHigh;
  return others == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(others)) / 8;
}

// Value of the first `count` (1 to 8) characters of `word`, all digits.
constexpr std::uint64_t LeadingDigitsValue(std::uint64_t word, std::size_t count) {
  // The digits moved to the top bytes read as the eight digits "0…0d1…dk".
  // Borrows of the subtraction only run upwards, from bytes past the digits.
  std::uint64_t v = (word - 0x3030303030303030ULL) << (8 * (8 - count));
  v = v * 10 + (v >> 8);  // pairs of digits
  v = ((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
       ((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >>
      32;
  return v & 0xFFFFFFFFULL;
}

// Reads the run of digits at the start of [p, end): mantissa := mantissa ·
// 10^length + the run's value (wrapping modulo 2^64 past 19 significant
// digits, which callers count). Returns the run's length.
inline std::size_t AccumulateDigits(const char* p, const char* end, std::uint64_t& mantissa) {
  static constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  const char* const start = p;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, sizeof word);
      const std::size_t count = LeadingDigitCount(word);
      if (count == 0) return static_cast<std::size_t>(p - start);
      mantissa = mantissa * kPowersOfTen[count] + LeadingDigitsValue(word, count);
      p += count;
      if (count < 8) return static_cast<std::size_t>(p - start);
    }
  }
  for (; p < end && *p >= '0' && *p <= '9'; ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  return static_cast<std::size_t>(p - start);
}

}  // namespace vorenta
