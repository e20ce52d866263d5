// Fuzzes the fixed, integer and text field formatters on arbitrary values and widths,
// checks that each writes exactly its width and nothing around it, and compares the
// bytes with a computation of its own: the exact decimal value of the float
// by big-number arithmetic, rounded half away from zero to the field's decimals (never
// past the seventh significant digit), laid out and justified, or asterisks when wider.
//
// Input: byte 0 chooses the function and the width, then 4 bytes of value (float bits
// or a 32-bit integer) or, for a text field, the value's bytes.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textio/field_format.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& got, const std::string& want) {
  (void)std::fprintf(stderr, "%s: got [%s], want [%s]\n", what, got.c_str(), want.c_str());
  std::abort();
}

// Decimal digits of m * 2^q (or m * 5^-q, for the digits of m * 2^q when q < 0).
std::string bigDigits(std::uint32_t m, int q) {
  std::vector<std::uint32_t> limbs{m};  // base 10^9, least significant first
  auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      std::uint64_t v = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(v % 1000000000u);
      carry = v / 1000000000u;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  };
  for (int i = 0; i < (q < 0 ? -q : q); ++i) multiply(q < 0 ? 5 : 2);
  std::string digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    char part[16];
    (void)std::snprintf(part, sizeof part, "%09u", limbs[i]);  // nine digits
    digits += part;
  }
  return digits;
}

// |x| = 0.D * 10^e with D its first 16 significant digits (truncated, as the rules say).
struct Decimal {
  std::uint64_t digits = 0;  // D as an integer
  int count = 0;             // digits in D
  int exponent = 0;          // e
};

Decimal decimalOf(float x) {
  int binaryExponent = 0;
  float fraction =
      std::frexp(std::fabs(x), &binaryExponent);  // |x| = fraction * 2^e, fraction in [0.5, 1)
  auto m = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  int q = binaryExponent - 24;
  std::string all = bigDigits(m, q);
  Decimal d;
  d.exponent = static_cast<int>(all.size()) + (q < 0 ? q : 0);
  if (all.size() > 16) all.resize(16);
  while (all.size() > 1 && all.back() == '0') all.pop_back();
  d.count = static_cast<int>(all.size());
  d.digits = std::stoull(all);
  return d;
}

std::string justified(const std::string& text, std::size_t width) {
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::uint64_t power10(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// The value rounded to units of 10^unit, half away from zero, as a count of units.
std::uint64_t roundedUnits(const Decimal& d, int unit) {
  int shift = d.exponent - d.count - unit;  // D * 10^shift units
  if (shift >= 0) return d.digits * power10(shift);
  if (-shift > 17) return 0;
  std::uint64_t divisor = power10(-shift);
  std::uint64_t units = d.digits / divisor;
  return units + (d.digits % divisor >= divisor / 2 ? 1 : 0);
}

std::string fixedModel(float x, std::size_t width, int decimals) {
  if (!std::isfinite(x)) return std::string(width, '*');
  bool zero = x == 0.0f;
  Decimal d = zero ? Decimal{0, 1, 0} : decimalOf(x);
  int unit = d.exponent - 7 > -decimals ? d.exponent - 7 : -decimals;
  std::uint64_t units = zero ? 0 : roundedUnits(d, unit);
  std::string all =
      std::to_string(units) + std::string(static_cast<std::size_t>(unit + decimals), '0');
  if (all.size() < static_cast<std::size_t>(decimals)) all.insert(0, decimals - all.size(), '0');
  std::string whole = all.substr(0, all.size() - decimals);
  if (whole.find_first_not_of('0') == std::string::npos) whole.clear();
  // With no decimals a value that shows no digit keeps its "0", unless it lies below a tenth.
  bool belowTenth = !zero && d.exponent < 0;
  if (whole.empty() && decimals == 0 && !belowTenth) whole = "0";
  std::string text =
      (x < 0 && units != 0 ? "-" : "") + whole + "." + all.substr(all.size() - decimals);
  return justified(text, width);
}

// Runs the formatter on a guarded buffer: it must write want, and only width bytes.
template <typename Write>
void checkField(const char* what, std::size_t width, Write write, const std::string& want) {
  constexpr char kGuard = '#';
  char buffer[roofspan::kMaxFieldWidth + 16];
  std::memset(buffer, kGuard, sizeof buffer);
  write(buffer + 8);
  std::string text(buffer + 8, width);
  if (text != want) fail(what, text, want);
  for (std::size_t i = 0; i < sizeof buffer; ++i) {
    if ((i < 8 || i >= 8 + width) && buffer[i] != kGuard)
      fail("bytes outside the field", text, want);
  }
}

constexpr std::size_t kReportWidths[][2] = {{5, 2}, {7, 2}, {8, 3}, {7, 0}, {8, 0}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  std::uint8_t choice = data[0];
  std::uint32_t bits;
  std::memcpy(&bits, data + 1, sizeof bits);
  std::size_t width = (choice >> 2) % 65;  // every width a field may have: 0 to 64
  if ((choice & 3) == 0) {
    // The fields of the reports, and any width with 0 to 6 decimals.
    bool report = (choice & 0x80) != 0;
    const std::size_t* pair = kReportWidths[(choice >> 2) % 5];
    std::size_t w = report ? pair[0] : width;
    int decimals = report ? static_cast<int>(pair[1]) : (size > 5 ? data[5] % 7 : 2);
    float x;
    std::memcpy(&x, &bits, sizeof x);
    checkField(
        "fixed", w, [&](char* to) { roofspan::writeFixedField(x, w, decimals, to); },
        fixedModel(x, w, decimals));
  } else if ((choice & 3) == 1) {
    std::int32_t v;
    std::memcpy(&v, &bits, sizeof v);
    if ((choice & 0x80) != 0) width = (choice & 0x40) != 0 ? 8 : 7;
    checkField(
        "integer", width, [&](char* to) { roofspan::writeIntegerField(v, width, to); },
        justified(std::to_string(std::int64_t{v}), width));
  } else {
    std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    if (value.size() > 64) value.resize(64);
    std::string want = width >= value.size() ? std::string(width - value.size(), ' ') + value
                                             : value.substr(0, width);
    checkField(
        "text", width, [&](char* to) { roofspan::writeTextField(value, width, to); }, want);
  }
  return 0;
}
