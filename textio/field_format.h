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

// The digit tables. Every row of a report is six number fields: a look-up in these
// tables writes four digits where four divisions would (see the report benchmarks).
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

// The columns after a fixed field's whole part, for 1 to 3 decimals, for each fraction
// 0 to 10^decimals - 1, each already where it stands in the field's last eight
// columns (little-endian, the first column in the lowest byte): the point and the
// decimals, and the blanks in front of the whole part where there are fewer than three.
template <int kDecimals>
constexpr std::array<std::uint64_t, kPowersOfTen[kDecimals]> pointAndDecimals() {
  constexpr int kPad = 3 - kDecimals;
  std::array<std::uint64_t, kPowersOfTen[kDecimals]> words{};
  std::uint64_t fraction = 0;
  for (std::uint64_t& word : words) {
    word = (0x2020u & ((std::uint64_t{1} << (8 * kPad)) - 1)) | std::uint64_t{'.'}
                                                                    << (8 * (kPad + 4));
    for (int i = 0; i != kDecimals; ++i) {
      const std::uint64_t digit = fraction / kPowersOfTen[kDecimals - 1 - i] % 10;
      word |= ('0' + digit) << (8 * (kPad + 5 + i));
    }
    ++fraction;
  }
  return words;
}
template <int kDecimals>
inline constexpr auto kPointAndDecimals = pointAndDecimals<kDecimals>();

// A fixed field's whole part in its four columns: as kFourColumns, but a whole part of
// 0 shows no digit.
inline constexpr auto kWholeColumns = [] {
  std::array<std::uint32_t, 10000> words = kFourColumns;
  words[0] = 0x20202020u;
  return words;
}();

// Writes the last `width` of eight columns held in a little-endian word; in a field
// of more, blanks fill the columns in front.
[[gnu::always_inline]] inline void writeLastColumns(std::uint64_t word, std::size_t width,
                                                    char* to) {
  if (width >= 8) {
    fillRun(to, ' ', width - 8);
    std::memcpy(to + width - 8, &word, 8);
    return;
  }
  char columns[8];
  std::memcpy(columns, &word, 8);
  copyRun(to, columns + 8 - width, width);
}

// ---- The arithmetic of the fixed field -------------------------------------------
// Both branches work on the float's exact value: the fast one with exact products in
// double, the slow one with the exact decimal expansion (field_format.cpp). Neither
// rounds in floating point, so no machine's long double or double can change a digit.

// x * 10^decimals rounded half away from zero, when x is zero or above and the result
// is below `limit` (at most 10^7); false for any other x: a negative one (-0 and the
// negative values that round to zero too, which the slow branch writes without a
// sign), one too large or not finite. Below 10^7 at most seven digits show, so this is
// the rounding of the exact decimal digits. decimals is 0 to 7.
//
// The product y is exact: 24 bits of the float times 10^decimals, at most 41 bits. So
// is y + 1/2 where y is 1/2 or more and below 2^24 (at most 42 bits from its top to its
// lowest); from 0 to 1/2, the sum lies from 1/2 to below 1 whichever way it rounds.
// Its truncation is therefore y rounded half up, which no other way gets in fewer
// steps; and it is below the limit exactly when y is below the limit less one half.
// Doubles from +0 up order as their bits do, and every negative value, -0 and NaN
// has bits above those of any limit: one unsigned comparison takes the whole range.
[[gnu::always_inline]] inline bool scaledMagnitude(float x, int decimals, std::uint32_t limit,
                                                   std::uint32_t& scaled) {
  const double y = static_cast<double>(x) * static_cast<double>(kPowersOfTen[decimals]);
  const double bound = static_cast<double>(limit) - 0.5;
  if (std::bit_cast<std::uint64_t>(y) >= std::bit_cast<std::uint64_t>(bound)) return false;
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): exact for these y, as above.
  scaled = static_cast<std::uint32_t>(static_cast<std::int32_t>(y + 0.5));
  return true;
}
// ---- end of the arithmetic -------------------------------------------------------

// writeFixedField's slow branch: any value, width and decimals, from the exact digits.
void writeFixedFieldByDigits(float x, std::size_t width, int decimals, char* to);

// writeFixedField for what its inline branch leaves: a negative value the digit tables
// hold, with its sign, and anything else by the digits.
void writeOtherFixedField(float x, std::size_t width, int decimals, char* to);

// The decimals the digit tables serve, and the whole part they hold: four columns.
inline constexpr int kTableDecimals = 3;
inline constexpr std::uint32_t kTableWhole = 10000;

// The last eight columns of a fixed field with 1 to 3 decimals, from the value scaled
// by 10^decimals, its whole part below 10^4, in one little-endian word (the first
// column in the lowest byte): the whole part's four columns, blanks in front of its
// digits and no zero before the point, then the point and the decimals.
[[gnu::always_inline]] inline std::uint64_t eightFixedColumns(std::uint32_t scaled, int decimals) {
  const auto unit = static_cast<std::uint32_t>(kPowersOfTen[decimals]);
  const std::uint32_t whole = scaled / unit;
  const std::uint64_t* const rest = decimals == 3   ? kPointAndDecimals<3>.data()
                                    : decimals == 2 ? kPointAndDecimals<2>.data()
                                                    : kPointAndDecimals<1>.data();
  const int pad = kTableDecimals - decimals;  // blank columns in front of the whole part
  return std::uint64_t{kWholeColumns[whole]} << (8 * pad) | rest[scaled - whole * unit];
}

// The number of the whole part's digits in the eight columns, which the blanks in
// front of them tell.
[[gnu::always_inline]] inline int wholeDigits(std::uint64_t word, int decimals) {
  const auto wholeColumns = static_cast<std::uint32_t>(word >> (8 * (kTableDecimals - decimals)));
  return 4 - std::countr_zero(wholeColumns ^ 0x20202020u) / 8;
}

// The length of the text in the eight columns.
[[gnu::always_inline]] inline std::size_t fixedTextLength(std::uint64_t word, int decimals) {
  return static_cast<std::size_t>(decimals) + 1 +
         static_cast<std::size_t>(wholeDigits(word, decimals));
}

// Fixed w.d: x rounded half away from zero to d decimals, right-justified, no zero
// before the point of a value below 1, asterisks when the text is wider than w; width
// 0 to kMaxFieldWidth. Every value of the reports, 1 to 3 decimals, not negative and
// below 10^4, is made here from the digit tables; a call takes the rest.
[[gnu::always_inline]] inline void writeFixedField(float x, std::size_t width, int decimals,
                                                   char* to) {
  std::uint32_t scaled = 0;
  if (std::endian::native != std::endian::little || decimals < 1 || decimals > kTableDecimals ||
      !scaledMagnitude(x, decimals,
                       static_cast<std::uint32_t>(kTableWhole * kPowersOfTen[decimals]), scaled))
      [[unlikely]] {
    return writeOtherFixedField(x, width, decimals, to);
  }
  const std::uint64_t word = eightFixedColumns(scaled, decimals);
  // The text has at most decimals + 5 characters: only a narrower field asks how long.
  if (width < static_cast<std::size_t>(decimals) + 5 && fixedTextLength(word, decimals) > width)
      [[unlikely]] {
    return fillRun(to, '*', width);
  }
  writeLastColumns(word, width, to);
}

// The text of v (below 10^8) right-justified in eight columns, as one little-endian
// word: the high four columns blanks or v / 10^4 right-justified, the low four all
// digits or, with no high digits, v right-justified.
[[gnu::always_inline]] inline std::uint64_t eightColumns(std::uint32_t v) {
  if (v < 10000) return 0x20202020u | std::uint64_t{kFourColumns[v]} << 32;
  return kFourColumns[v / 10000] | std::uint64_t{kFourDigits[v % 10000]} << 32;
}

// Integer w: v right-justified, asterisks when wider than w; width 0 to kMaxFieldWidth.
[[gnu::always_inline]] inline void writeIntegerField(std::int32_t v, std::size_t width, char* to) {
  if (v >= 0 && static_cast<std::uint64_t>(v) < kPowersOfTen[width < 8 ? width : 8] &&
      std::endian::native == std::endian::little) [[likely]] {
    return writeLastColumns(eightColumns(static_cast<std::uint32_t>(v)), width, to);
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
