#include "textio/field_format.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "textio/byte_runs.h"

namespace roofspan {
namespace {

constexpr int kSignificantDigits = 16;
constexpr int kShownDigits = 7;  // a single-precision value never shows more

// The leading significant digits of a value's exact decimal expansion.
struct Digits {
  char d[kSignificantDigits + 2] = {};
  int count = 0;     // digits in d, trailing zeros removed
  int exponent = 0;  // value = 0.d * 10^exponent
  bool negative = false;
};

// Exact digits of a nonzero float: its decimal expansion has fewer than 120
// significant digits, so printing that many rounds nothing, and cutting is exact.
Digits exactDigits(float x) {
  Digits digits;
  digits.negative = x < 0;
  char text[160];
  (void)std::snprintf(text, sizeof text, "%.119e",
                      static_cast<double>(std::fabs(x)));  // 126 bytes at most
  digits.d[digits.count++] = text[0];
  for (int i = 2; digits.count < kSignificantDigits && text[i] != 'e'; ++i) {
    digits.d[digits.count++] = text[i];
  }
  while (digits.count > 1 && digits.d[digits.count - 1] == '0') --digits.count;
  digits.exponent = static_cast<int>(std::strtol(std::strchr(text, 'e') + 1, nullptr, 10)) + 1;
  return digits;
}

// Rounds the digits to m, half away from zero; returns the digits gained in front.
int roundDigits(Digits& digits, int m) {
  if (digits.count <= m) return 0;
  bool up = digits.d[m] >= '5';
  digits.count = m;
  if (!up) {
    if (m == 0) digits.negative = false;  // nothing but zeros remains
    return 0;
  }
  int i = m - 1;
  for (; i >= 0 && digits.d[i] == '9'; --i) digits.d[i] = '0';
  if (i >= 0) {
    ++digits.d[i];
    return 0;
  }
  digits.d[0] = '1';
  std::memset(digits.d + 1, '0', static_cast<std::size_t>(m));
  digits.count = m + 1;
  return 1;
}

char digitAt(const Digits& digits, int i) { return i < digits.count ? digits.d[i] : '0'; }

constexpr char kAsterisks[] = "****************************************************************";
static_assert(sizeof kAsterisks - 1 == kMaxFieldWidth);

// A field of w asterisks: a value too wide for it.
FieldPiece asterisks(std::size_t width) { return {0, {kAsterisks, width}}; }

FieldPiece justify(const char* text, std::size_t length, std::size_t width) {
  if (length > width) return asterisks(width);
  return {width - length, {text, length}};
}

FieldText toFieldText(FieldPiece piece) {
  FieldText field;
  field.size = piece.leadingBlanks + piece.text.size();
  field.leadingBlanks = piece.leadingBlanks;
  std::memset(field.bytes, ' ', field.leadingBlanks);
  if (!piece.text.empty()) {
    std::memcpy(field.bytes + field.leadingBlanks, piece.text.data(), piece.text.size());
  }
  return field;
}

std::size_t clampWidth(std::size_t width) {
  return width < kMaxFieldWidth ? width : kMaxFieldWidth;
}

// "00" to "99": two digits of a number at a time halve the divisions.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the decimal digits of v so that they end before end; returns their start.
char* writeDigits(std::uint32_t v, char* end) {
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

// The eight digits of v (below 10^8) as one little-endian word, the first digit in the
// lowest byte, all eight lanes computed at once: two lanes of four digits, then four
// of two, then eight of one. n * 10486 >> 20 is n / 100 for n below 10^4 and
// n * 103 >> 10 is n / 10 for n below 100; no lane carries into the next, and the
// masks drop what the shifts bring down from the lane above.
std::uint64_t eightDigitLanes(std::uint32_t v) {
  std::uint64_t x = (v / 10000) | (std::uint64_t{v % 10000} << 32);
  std::uint64_t q = ((x * 10486) >> 20) & 0x0000007f0000007fu;
  x = q | ((x - q * 100) << 16);
  q = ((x * 103) >> 10) & 0x000f000f000f000fu;
  return q | ((x - q * 10) << 8);
}

// The text of v (below 10^8) right-justified in eight columns, as one little-endian
// word: the leading zero digits, all but the last digit, become blanks ('0' - 0x10).
std::uint64_t eightColumns(std::uint32_t v) {
  const std::uint64_t lanes = eightDigitLanes(v);
  const int zeros = std::countr_zero(lanes | (std::uint64_t{1} << 56)) / 8;  // at most 7
  const std::uint64_t leading = (std::uint64_t{1} << (8 * zeros)) - 1;
  return lanes + 0x3030303030303030u - (0x1010101010101010u & leading);
}

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
constexpr std::uint32_t kPowersOfTen32[] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};

// The number of decimal digits of v, one for zero. From v's bit length b, t is
// floor(b * log10 2) (1233 / 4096 is close enough for b up to 32): v has t digits, or
// t + 1 when it reaches 10^t.
int digitCount(std::uint32_t v) {
  v |= 1u;
  const int t = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;
  return t + (v >= kPowersOfTen32[t] ? 1 : 0);
}
constexpr std::uint64_t kScaledLimit = kPowersOfTen[kShownDigits];

// |x| * 10^decimals rounded half away from zero, computed exactly from the float's
// integer significand M and exponent E (|x| = M * 2^E); false when it is not below
// 10^7 or x is not finite. Below 10^7 at most seven digits show, so this is the
// rounding the digit path makes, and a zero result is a text without sign.
bool scaledMagnitude(float x, int decimals, std::uint64_t& scaled) {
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

// The text of a rounded magnitude (below 10^7) with its decimals, right-justified:
// digits before the point only when there are any, and a sign only when a digit other
// than zero shows.
FieldPiece scaledPiece(std::uint32_t scaled, bool negative, std::size_t width, int decimals,
                       FieldScratch& scratch) {
  char* const end = std::end(scratch.bytes);
  char* start = end;
  for (int i = 0; i < decimals; ++i, scaled /= 10) *--start = static_cast<char>('0' + scaled % 10);
  *--start = '.';
  if (scaled != 0) start = writeDigits(scaled, start);
  if (negative) *--start = '-';
  return justify(start, static_cast<std::size_t>(end - start), width);
}

// The digit path: any finite value and any decimals, from the exact decimal digits.
FieldPiece digitPiece(float x, std::size_t width, int decimals, FieldScratch& scratch) {
  char* const text = scratch.bytes;
  std::size_t length = 0;
  Digits digits;
  if (x == 0.0f) {
    digits.d[0] = '0';
    digits.count = 1;
  } else {
    digits = exactDigits(x);
  }
  int k = x == 0.0f ? 0 : digits.exponent;
  int n = decimals + k;
  if (n < 0) {
    text[length++] = '.';
    for (int i = 0; i < decimals; ++i) text[length++] = '0';
    return justify(text, length, width);
  }
  int grown = roundDigits(digits, n < kShownDigits ? n : kShownDigits);
  k += grown;
  n += grown;
  if (digits.negative) text[length++] = '-';
  int next = 0;
  for (; next < k && length < sizeof scratch.bytes - 8; ++next)
    text[length++] = digitAt(digits, next);
  if (k > 0) n -= k;
  if (k == 0 && n == 0) text[length++] = '0';
  text[length++] = '.';
  for (int i = 0; i < -k; ++i) text[length++] = '0';
  for (int i = 0; i < n; ++i) text[length++] = digitAt(digits, next++);
  return justify(text, length, width);
}

}  // namespace

FieldPiece fixedPiece(float x, std::size_t width, int decimals, FieldScratch& scratch) {
  width = clampWidth(width);
  // No infinity or not-a-number has digits to show, and a text of '.' and d decimals
  // cannot fit d or fewer columns: both are asterisks, and the digits below never
  // see them.
  if (!std::isfinite(x) || decimals < 0 || static_cast<std::size_t>(decimals) >= width) {
    return asterisks(width);
  }
  std::uint64_t scaled = 0;
  if (decimals >= 1 && decimals <= kShownDigits && scaledMagnitude(x, decimals, scaled)) {
    const bool negative = scaled != 0 && std::signbit(x);
    return scaledPiece(static_cast<std::uint32_t>(scaled), negative, width, decimals, scratch);
  }
  return digitPiece(x, width, decimals, scratch);
}

FieldPiece integerPiece(std::int32_t v, std::size_t width, FieldScratch& scratch) {
  std::uint32_t magnitude =
      v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  char* const end = std::end(scratch.bytes);
  char* start = writeDigits(magnitude, end);
  if (v < 0) *--start = '-';
  return justify(start, static_cast<std::size_t>(end - start), clampWidth(width));
}

void writeIntegerField(std::int32_t v, std::size_t blanks, std::size_t width, char* to) {
  if (width >= 8 && v >= 0 && v < 100000000 && std::endian::native == std::endian::little) {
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

FieldPiece textPiece(std::string_view value, std::size_t width) {
  width = clampWidth(width);
  if (width < value.size()) value = value.substr(0, width);
  return {width - value.size(), value};
}

FieldText fixedText(float x, std::size_t width, int decimals) {
  FieldScratch scratch;
  return toFieldText(fixedPiece(x, width, decimals, scratch));
}

FieldText integerText(std::int32_t v, std::size_t width) {
  FieldScratch scratch;
  return toFieldText(integerPiece(v, width, scratch));
}

FieldText textField(std::string_view value, std::size_t width) {
  return toFieldText(textPiece(value, width));
}

}  // namespace roofspan
