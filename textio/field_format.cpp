#include "textio/field_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Exact digits of a nonzero finite float. Its decimal expansion has fewer than 120
// significant digits and the conversion to double is exact, so printing that many
// rounds nothing, and cutting them is exact: this is the other half of the fixed
// field's arithmetic (see field_format.h), and it too does not round in floating point.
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

// The text of a fixed field before it is justified: a sign, at most 39 integer digits
// (the largest float rounded up), '.', the decimals; texts longer than the widest
// field are cut, as they become asterisks anyway.
struct FixedTextScratch {
  char bytes[kMaxFieldWidth + 1];
  std::size_t length = 0;
  void put(char c) {
    if (length < sizeof bytes) bytes[length++] = c;
  }
};

// The text of x with d decimals, from its exact digits; d is at least 0.
void digitText(float x, int decimals, FixedTextScratch& text) {
  Digits digits;
  if (x == 0.0f) {
    digits.d[0] = '0';
    digits.count = 1;
  }
  if (x != 0.0f) digits = exactDigits(x);
  int k = x == 0.0f ? 0 : digits.exponent;
  int n = decimals + k;
  if (n < 0) {  // below a tenth of the last place: no digit, no sign
    text.put('.');
    for (int i = 0; i < decimals; ++i) text.put('0');
    return;
  }
  int grown = roundDigits(digits, n < kShownDigits ? n : kShownDigits);
  k += grown;
  n += grown;
  if (digits.negative) text.put('-');
  int next = 0;
  for (; next < k; ++next) text.put(digitAt(digits, next));
  if (k > 0) n -= k;
  if (k == 0 && n == 0) text.put('0');
  text.put('.');
  for (int i = 0; i < -k; ++i) text.put('0');
  for (int i = 0; i < n; ++i) text.put(digitAt(digits, next++));
}

}  // namespace

void writeOtherFixedField(float x, std::size_t width, int decimals, char* to) {
  // A negative value the tables hold: its sign goes in the column right before the
  // first digit, which for four digits and three decimals is the ninth from the end.
  std::uint32_t scaled = 0;
  if (std::endian::native != std::endian::little || decimals < 1 || decimals > kTableDecimals ||
      !(x < 0.0f) ||
      !scaledMagnitude(-x, decimals,
                       static_cast<std::uint32_t>(kTableWhole * kPowersOfTen[decimals]), scaled) ||
      scaled == 0) {  // a negative value that rounds to zero shows no sign
    return writeFixedFieldByDigits(x, width, decimals, to);
  }
  std::uint64_t word = eightFixedColumns(scaled, decimals);
  if (fixedTextLength(word, decimals) + 1 > width) return fillRun(to, '*', width);
  const int at = kTableDecimals - decimals + 3 - wholeDigits(word, decimals);
  if (at >= 0) word = (word & ~(std::uint64_t{0xff} << (8 * at))) | std::uint64_t{'-'} << (8 * at);
  writeLastColumns(word, width, to);
  if (at < 0) to[width - 9] = '-';
}

void writeFixedFieldByDigits(float x, std::size_t width, int decimals, char* to) {
  // No infinity or not-a-number has digits to show, and a text of '.' and d decimals
  // cannot fit d or fewer columns: both are asterisks.
  if (!std::isfinite(x) || decimals < 0 || static_cast<std::size_t>(decimals) >= width) {
    return fillRun(to, '*', width);
  }
  FixedTextScratch text;
  digitText(x, decimals, text);
  if (text.length > width) return fillRun(to, '*', width);
  fillRun(to, ' ', width - text.length);
  std::memcpy(to + width - text.length, text.bytes, text.length);
}

}  // namespace roofspan
