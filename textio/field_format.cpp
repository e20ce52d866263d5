#include "textio/field_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
  std::snprintf(text, sizeof text, "%.119e", static_cast<double>(std::fabs(x)));
  digits.d[digits.count++] = text[0];
  for (int i = 2; digits.count < kSignificantDigits && text[i] != 'e'; ++i) {
    digits.d[digits.count++] = text[i];
  }
  while (digits.count > 1 && digits.d[digits.count - 1] == '0') --digits.count;
  digits.exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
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

FieldText justify(const char* text, std::size_t length, std::size_t width) {
  FieldText field;
  field.size = width;
  if (length > width) {
    std::memset(field.bytes, '*', width);
    return field;
  }
  field.leadingBlanks = width - length;
  std::memset(field.bytes, ' ', field.leadingBlanks);
  std::memcpy(field.bytes + field.leadingBlanks, text, length);
  return field;
}

std::size_t clampWidth(std::size_t width) { return width < kMaxFieldWidth ? width : kMaxFieldWidth; }

}  // namespace

FieldText fixedText(float x, std::size_t width, int decimals) {
  width = clampWidth(width);
  char text[96];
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
  for (; next < k && length < sizeof text - 8; ++next) text[length++] = digitAt(digits, next);
  if (k > 0) n -= k;
  if (k == 0 && n == 0) text[length++] = '0';
  text[length++] = '.';
  for (int i = 0; i < -k; ++i) text[length++] = '0';
  for (int i = 0; i < n; ++i) text[length++] = digitAt(digits, next++);
  return justify(text, length, width);
}

FieldText integerText(std::int32_t v, std::size_t width) {
  char text[16];
  std::size_t length = 0;
  std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  char reversed[12];
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0) text[length++] = '-';
  while (count > 0) text[length++] = reversed[--count];
  return justify(text, length, clampWidth(width));
}

FieldText textField(std::string_view value, std::size_t width) {
  width = clampWidth(width);
  if (width < value.size()) value = value.substr(0, width);
  return justify(value.data(), value.size(), width);
}

}  // namespace roofspan
