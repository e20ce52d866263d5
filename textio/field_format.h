#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "textio/byte_runs.h"

namespace roofspan {

// The field formatters: one per field kind, each writing exactly `width` bytes at
// `to` and nothing else. Every row of a report has six number fields, so the usual
// case of each is inline here; what it does not take goes to the digit-by-digit
// branch in field_format.cpp, which takes any value.

// Widest field a layout may ask for.
inline constexpr std::size_t kMaxFieldWidth = 64;

// Digits a single-precision value ever shows.
inline constexpr int kShownDigits = 7;

inline constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};

// Writes the decimal digits of v so that they end before end; returns their start.
[[gnu::always_inline]] inline char* writeDigits(std::uint32_t v, char* end) {
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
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

// ---- The arithmetic of the fixed field -------------------------------------------
// Both branches work on the float's exact value: the fast one with 64-bit integers,
// the slow one with the exact decimal expansion (field_format.cpp). Neither rounds in
// floating point, so no machine's long double or double can change a digit.

inline constexpr std::uint64_t kScaledLimit = kPowersOfTen[kShownDigits];

// |x| * 10^decimals rounded half away from zero, from the float's integer significand
// M and exponent E (|x| = M * 2^E); false when that is not below 10^7 or x is not
// finite. Below 10^7 at most seven digits show, so this is the rounding of the exact
// decimal digits, and a zero result shows no sign. decimals is 0 to 7.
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
// ---- end of the arithmetic -------------------------------------------------------

// writeFixedField's slow branch: any value, width and decimals, from the exact digits.
void writeFixedFieldByDigits(float x, std::size_t width, int decimals, char* to);

// Fixed w.d: x rounded half away from zero to d decimals, right-justified, no zero
// before the point of a value below 1, asterisks when the text is wider than w; width
// 0 to kMaxFieldWidth. A value that rounds below 10^7 at 1 to 7 decimals fewer than
// the width, every value of the reports, is written here at once.
[[gnu::always_inline]] inline void writeFixedField(float x, std::size_t width, int decimals,
                                                   char* to) {
  std::uint64_t scaled = 0;
  if (decimals < 1 || decimals > kShownDigits || static_cast<std::size_t>(decimals) >= width ||
      !scaledMagnitude(x, decimals, scaled)) [[unlikely]] {
    return writeFixedFieldByDigits(x, width, decimals, to);
  }
  const bool negative = scaled != 0 && std::signbit(x);
  auto rest = static_cast<std::uint32_t>(scaled);
  const auto whole = rest / static_cast<std::uint32_t>(kPowersOfTen[decimals]);
  // No zero before the point: digits there only when the whole part has any.
  const std::size_t length = static_cast<std::size_t>(decimals) + 1 +
                             (whole != 0 ? static_cast<std::size_t>(digitCount(whole)) : 0) +
                             (negative ? 1 : 0);
  if (length > width) return fillRun(to, '*', width);
  fillRun(to, ' ', width - length);
  char* start = to + width;
  for (int i = 0; i < decimals; ++i, rest /= 10) *--start = static_cast<char>('0' + rest % 10);
  *--start = '.';
  if (whole != 0) start = writeDigits(whole, start);
  if (negative) start[-1] = '-';
}

// The loads of the span-based table, integer 8, are most of a report's fields: two
// look-ups in these tables (80 KB) write one where eight divisions would (see the
// report benchmarks).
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

// Integer w: v right-justified, asterisks when wider than w; width 0 to kMaxFieldWidth.
[[gnu::always_inline]] inline void writeIntegerField(std::int32_t v, std::size_t width, char* to) {
  if (width >= 8 && v >= 0 && v < 100000000 && std::endian::native == std::endian::little)
      [[likely]] {
    const std::uint64_t word = eightColumns(static_cast<std::uint32_t>(v));
    fillRun(to, ' ', width - 8);
    std::memcpy(to + width - 8, &word, 8);
    return;
  }
  const std::uint32_t magnitude =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  char text[12];  // a sign and ten digits
  char* start = writeDigits(magnitude, text + sizeof text);
  if (v < 0) *--start = '-';
  const auto length = static_cast<std::size_t>(text + sizeof text - start);
  if (length > width) return fillRun(to, '*', width);
  fillRun(to, ' ', width - length);
  copyRun(to + width - length, start, length);
}

// Text w of a value of length L: right-justified when w >= L, else its first w bytes,
// copied as they are; width 0 to kMaxFieldWidth.
[[gnu::always_inline]] inline void writeTextField(std::string_view value, std::size_t width,
                                                  char* to) {
  const std::size_t length = value.size() < width ? value.size() : width;
  fillRun(to, ' ', width - length);
  copyRun(to + width - length, value.data(), length);
}

}  // namespace roofspan
