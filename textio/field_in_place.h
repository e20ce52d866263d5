#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textio/byte_runs.h"
#include "textio/field_format.h"

namespace roofspan {

// Integer and fixed fields written straight into a record: every row of a report
// has six of them, so they are inline, and they make exactly the bytes of
// integerText and fixedText.

// "00" to "99": two digits of a number at a time halve the divisions.
inline constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

inline constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};

// Writes the decimal digits of v so that they end before end; returns their start.
[[gnu::always_inline]] inline char* writeDigits(std::uint32_t v, char* end) {
  for (; v >= 100; v /= 100) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[std::size_t{2} * (v % 100)], 2);
  }
  if (v < 10) {
    *--end = static_cast<char>('0' + v);
    return end;
  }
  end -= 2;
  std::memcpy(end, &kDigitPairs[std::size_t{2} * v], 2);
  return end;
}

// Writes the last n decimal digits of v, zeros in front included, so that they end
// before end; returns their start.
[[gnu::always_inline]] inline char* writeLastDigits(std::uint32_t v, int n, char* end) {
  for (; n >= 2; n -= 2, v /= 100) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[std::size_t{2} * (v % 100)], 2);
  }
  if (n == 1) *--end = static_cast<char>('0' + v % 10);
  return end;
}

// The number of decimal digits of v, one for zero. From v's bit length b, t is
// floor(b * log10 2) (1233 / 4096 is close enough for b up to 32): v has t digits, or
// t + 1 when it reaches 10^t.
[[gnu::always_inline]] inline int digitCount(std::uint32_t v) {
  v |= 1u;
  const int t = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
  return t + (v >= kPowersOfTen[t] ? 1 : 0);
}

// 0 to 9999 as four characters in little-endian words, the first character in the
// lowest byte: with all four digits, and right-justified with blanks in front.
inline constexpr auto kFourDigits = [] {
  std::array<std::uint32_t, 10000> words{};
  for (std::uint32_t i = 0; i < 10000; ++i) {
    words[i] = ('0' + i / 1000) | ('0' + i / 100 % 10) << 8 | ('0' + i / 10 % 10) << 16 |
               static_cast<std::uint32_t>('0' + i % 10) << 24;
  }
  return words;
}();
inline constexpr auto kFourColumns = [] {
  std::array<std::uint32_t, 10000> words{};
  for (std::uint32_t i = 0; i < 10000; ++i) {
    const std::uint32_t shown = i < 10 ? 1 : i < 100 ? 2 : i < 1000 ? 3 : 4;
    // Blanks are '0' - 0x10: the digits less 0x10 in each leading place.
    words[i] = kFourDigits[i] - (0x10101010u & ((1u << (8 * (4 - shown))) - 1));
  }
  return words;
}();

// The text of v (below 10^8) right-justified in eight columns, as one little-endian
// word: the high four columns blanks or v / 10^4 right-justified, the low four all
// digits or, with no high digits, v right-justified.
[[gnu::always_inline]] inline std::uint64_t eightColumns(std::uint32_t v) {
  const std::uint32_t high = v / 10000;
  const std::uint32_t low = v - high * 10000;
  constexpr std::uint32_t kBlanks = 0x20202020u;
  const std::uint64_t left = high != 0 ? kFourColumns[high] : kBlanks;
  const std::uint64_t right = high != 0 ? kFourDigits[low] : kFourColumns[low];
  return left | right << 32;
}

// Digits a single-precision value ever shows, and the bound of a scaled magnitude
// that shows no more.
inline constexpr int kShownDigits = 7;
inline constexpr std::uint64_t kScaledLimit = kPowersOfTen[kShownDigits];

// |x| * 10^decimals rounded half away from zero, computed exactly from the float's
// integer significand M and exponent E (|x| = M * 2^E); false when it is not below
// 10^7 or x is not finite. Below 10^7 at most seven digits show, so this is the
// rounding of the exact decimal digits, and a zero result is a text without sign.
[[gnu::always_inline]] inline bool scaledMagnitude(float x, int decimals, std::uint64_t& scaled) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t field = (bits >> 23) & 0xffu;
  if (field == 0xffu) return false;
  const std::uint64_t m = field == 0 ? bits & 0x7fffffu : (bits & 0x7fffffu) | 0x800000u;
  const int e = field == 0 ? -149 : static_cast<int>(field) - 150;
  const std::uint64_t p = m * kPowersOfTen[decimals];  // below 2^48
  if (e >= 0) {
    if (p >= kScaledLimit || e >= 24) return false;
    scaled = p << e;
  } else {
    scaled = -e >= 63 ? 0 : (p + (std::uint64_t{1} << (-e - 1))) >> -e;
  }
  return scaled < kScaledLimit;
}

// Writes the given number of blanks, then the width bytes of integerText(v, width),
// at to; width from 1 to kMaxFieldWidth.
[[gnu::always_inline]] inline void writeIntegerField(std::int32_t v, std::size_t blanks,
                                                     std::size_t width, char* to) {
  if (width >= 8 && v >= 0 && v < 100000000 && std::endian::native == std::endian::little)
      [[likely]] {
    // The last eight columns in one word, all the blanks before them in one run.
    const std::uint64_t word = eightColumns(static_cast<std::uint32_t>(v));
    fillRun(to, ' ', blanks + width - 8);
    std::memcpy(to + blanks + width - 8, &word, 8);
    return;
  }
  fillRun(to, ' ', blanks);
  to += blanks;
  const std::uint32_t magnitude =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  const std::size_t length = static_cast<std::size_t>(digitCount(magnitude)) + (v < 0 ? 1 : 0);
  if (length > width) return fillRun(to, '*', width);
  fillRun(to, ' ', width - length);
  char* start = writeDigits(magnitude, to + width);
  if (v < 0) start[-1] = '-';
}

// writeFixedField for a value the exact path below does not take.
void writeFixedFieldByDigits(float x, std::size_t blanks, std::size_t width, int decimals,
                             char* to);

// Writes the given number of blanks, then the width bytes of fixedText(x, width,
// decimals), at to; width from 1 to kMaxFieldWidth. A value that rounds below 10^7 at
// 1 to 7 decimals fewer than the width is written here at once; any other takes the
// digit path.
[[gnu::always_inline]] inline void writeFixedField(float x, std::size_t blanks, std::size_t width,
                                                   int decimals, char* to) {
  std::uint64_t scaled = 0;
  if (decimals < 1 || decimals > kShownDigits || static_cast<std::size_t>(decimals) >= width ||
      width > kMaxFieldWidth || !scaledMagnitude(x, decimals, scaled)) [[unlikely]] {
    return writeFixedFieldByDigits(x, blanks, width, decimals, to);
  }
  const bool negative = scaled != 0 && std::signbit(x);
  const auto magnitude = static_cast<std::uint32_t>(scaled);
  const auto whole = static_cast<std::uint32_t>(magnitude / kPowersOfTen[decimals]);
  // No zero before the point: digits there only when the whole part has any.
  const std::size_t length = static_cast<std::size_t>(decimals) + 1 +
                             (whole != 0 ? static_cast<std::size_t>(digitCount(whole)) : 0) +
                             (negative ? 1 : 0);
  if (length > width) {
    fillRun(to, ' ', blanks);
    fillRun(to + blanks, '*', width);
    return;
  }
  fillRun(to, ' ', blanks + width - length);
  char* start = writeLastDigits(magnitude, decimals, to + blanks + width);
  *--start = '.';
  if (whole != 0) start = writeDigits(whole, start);
  if (negative) start[-1] = '-';
}

}  // namespace roofspan
