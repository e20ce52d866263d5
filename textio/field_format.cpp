#include "textio/field_format.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "textio/byte_runs.h"
#include "textio/field_in_place.h"

namespace roofspan {
namespace {

constexpr int kSignificantDigits = 16;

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

FieldPiece textPiece(std::string_view value, std::size_t width) {
  width = clampWidth(width);
  if (width < value.size()) value = value.substr(0, width);
  return {width - value.size(), value};
}

void writeFixedFieldByDigits(float x, std::size_t blanks, std::size_t width, int decimals,
                             char* to) {
  FieldScratch scratch;
  const FieldPiece piece = fixedPiece(x, width, decimals, scratch);  // width 1 to 64: all of it
  fillRun(to, ' ', blanks + piece.leadingBlanks);
  copyRun(to + blanks + piece.leadingBlanks, piece.text.data(), piece.text.size());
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
