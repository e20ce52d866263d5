// The fixed field compared with a plain reference that works on the exact decimal
// expansion of each value, over values chosen where rounding decides the text.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>

#include "tests/field_text.h"

namespace roofspan {
namespace {

// A natural number in limbs of nine decimal digits, least significant first.
struct Natural {
  std::uint32_t limbs[16] = {};
  int count = 1;
};

constexpr std::uint32_t kLimbBase = 1000000000;

void multiply(Natural& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < n.count; ++i) {
    std::uint64_t product = std::uint64_t{n.limbs[i]} * factor + carry;
    n.limbs[i] = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  for (; carry != 0; carry /= kLimbBase) n.limbs[n.count++] = carry % kLimbBase;
}

// Multiplies by base^power, at most chunk powers (a factor below 2^31) at a time.
void multiplyByPower(Natural& n, std::uint32_t base, int power, int chunk) {
  for (; power > 0; power -= chunk) {
    std::uint32_t factor = 1;
    for (int i = 0; i < std::min(power, chunk); ++i) factor *= base;
    multiply(n, factor);
  }
}

std::string decimal(const Natural& n) {
  std::string text = std::to_string(n.limbs[n.count - 1]);
  for (int i = n.count - 2; i >= 0; --i) {
    std::string limb = std::to_string(n.limbs[i]);
    text += std::string(9 - limb.size(), '0') + limb;
  }
  return text;
}

// The exact decimal digits of |x| for a finite x: |x| = M * 2^E is M * 2^E when E >= 0
// and M * 5^-E / 10^-E otherwise. The point stands before digits[point].
struct Expansion {
  std::string digits;
  std::size_t point = 0;
};

Expansion expand(float x) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  std::uint32_t field = (bits >> 23) & 0xff;
  std::uint32_t mantissa = bits & 0x7fffff;
  int exponent = field == 0 ? -149 : static_cast<int>(field) - 150;
  if (field != 0) mantissa |= 0x800000;
  Natural n;
  n.limbs[0] = mantissa % kLimbBase;
  if (exponent >= 0) multiplyByPower(n, 2, exponent, 29);
  if (exponent < 0) multiplyByPower(n, 5, -exponent, 13);
  std::size_t fraction = exponent < 0 ? static_cast<std::size_t>(-exponent) : 0;
  std::string digits = decimal(n);
  if (digits.size() <= fraction) digits.insert(0, fraction + 1 - digits.size(), '0');
  return {digits, digits.size() - fraction};
}

// The value rounded half away from zero to d decimals, but to no more than seven
// significant digits (the places after them shown as zeros), written with exactly d
// decimals, no zero before the point, a sign only when a nonzero digit shows, and
// right-justified in w columns, or w asterisks. For d of 1 or more.
std::string reference(const Expansion& e, bool negative, std::size_t w, int d) {
  std::size_t end = e.point + static_cast<std::size_t>(d);  // digits up to the d-th decimal
  std::string s = e.digits.substr(0, end + 1);
  if (s.size() < end + 1) s.append(end + 1 - s.size(), '0');
  std::size_t first = s.find_first_not_of('0');
  std::size_t kept = end;
  if (first != std::string::npos && first + 7 < end) kept = first + 7;
  bool up = s[kept] >= '5';
  std::string shown = s.substr(0, kept) + std::string(end - kept, '0');
  for (std::size_t i = kept; up && i-- > 0;) {
    up = shown[i] == '9';
    shown[i] = up ? '0' : static_cast<char>(shown[i] + 1);
  }
  if (up) shown.insert(0, "1");
  std::string whole = shown.substr(0, shown.size() - static_cast<std::size_t>(d));
  std::string decimals = shown.substr(whole.size());
  bool nonzero = shown.find_first_not_of('0') != std::string::npos;
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  std::string text = (nonzero && negative ? "-" : "") + whole + "." + decimals;
  if (text.size() > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + text;
}

std::string reference(float x, std::size_t w, int d) {
  return reference(expand(x), std::signbit(x), w, d);
}

struct Format {
  std::size_t width;
  int decimals;
};

// The reports' formats, then others that take every branch of the formatting.
constexpr Format kReportFormats[] = {{5, 2}, {7, 2}, {8, 3}};
constexpr Format kAllFormats[] = {{5, 2},  {7, 2},  {8, 3},  {4, 1},
                                  {12, 5}, {16, 7}, {20, 8}, {9, 4}};

// Checks x in the formats; returns the number of mismatches (after reporting a few).
int mismatches(float x, std::span<const Format> formats = kAllFormats) {
  static int reported = 0;
  int bad = 0;
  const Expansion expansion = expand(x);
  for (const Format& f : formats) {
    std::string expected = reference(expansion, std::signbit(x), f.width, f.decimals);
    const std::string text = fixedText(x, f.width, f.decimals);
    bool same = text == expected;
    if (!same && reported++ < 20) {
      ADD_FAILURE() << std::hexfloat << x << " in " << f.width << "." << f.decimals << ": [" << text
                    << "], expected [" << expected << "]";
    }
    bad += !same;
  }
  return bad;
}

// The reference itself, on values whose texts follow from their definition.
TEST(FixedTextReference, KnowsTheRules) {
  EXPECT_EQ(reference(12.345f, 7, 2), "  12.35");
  EXPECT_EQ(reference(-0.004f, 7, 2), "    .00");
  EXPECT_EQ(reference(-0.006f, 7, 2), "   -.01");
  EXPECT_EQ(reference(1.125f, 7, 2), "   1.13");
  EXPECT_EQ(reference(99.995f, 5, 2), "*****");
  EXPECT_EQ(reference(-999.9996f, 8, 3), "********");
  EXPECT_EQ(reference(123456789.0f, 12, 2), "123456800.00");
  EXPECT_EQ(reference(9999999.0f, 12, 2), "  9999999.00");
  EXPECT_EQ(reference(12345678.0f, 12, 2), " 12345680.00");  // eight digits: rounded at seven
  EXPECT_EQ(reference(0.0005f, 8, 3), "    .001");
  EXPECT_EQ(reference(1e-45f, 7, 2), "    .00");
  EXPECT_EQ(expand(0x1p-149f).digits.size(), 150u);  // one integer zero, 149 decimals
}

// Every value next to a point where the last decimal changes: the floats nearest
// (j + 1/2) / 10^d below 5000 for two decimals and below 500 for three, two on each
// side, both signs, in the reports' formats with those decimals.
TEST(FixedTextReference, AgreesAtEveryRoundingPoint) {
  int bad = 0;
  for (int d : {2, 3}) {
    std::span<const Format> formats(kReportFormats);
    formats = d == 2 ? formats.first(2) : formats.last(1);
    for (int j = 0; j < 500000; ++j) {
      float near = static_cast<float>((j + 0.5) / std::pow(10.0, d));
      float x = std::nextafter(std::nextafter(near, 0.0f), 0.0f);
      for (int step = 0; step < 5; ++step) {
        bad += mismatches(x, formats) + mismatches(-x, formats);
        x = std::nextafter(x, INFINITY);
      }
    }
  }
  EXPECT_EQ(bad, 0);
}

// Values of every magnitude: seeded random bit patterns of all finite floats.
TEST(FixedTextReference, AgreesOnRandomFloatsOfEveryMagnitude) {
  std::mt19937 random(20240807);
  int bad = 0;
  for (int i = 0; i < 500000; ++i) {
    float x = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(x)) bad += mismatches(x);
  }
  EXPECT_EQ(bad, 0);
}

// Values the reports show, spread evenly over their magnitudes.
TEST(FixedTextReference, AgreesOnRandomFloatsOfTheReportsRange) {
  std::mt19937 random(77);
  std::uniform_real_distribution<double> power(-5.0, 6.0);
  int bad = 0;
  for (int i = 0; i < 500000; ++i) {
    float x = static_cast<float>(std::pow(10.0, power(random)));
    bad += mismatches(i % 2 == 0 ? x : -x);
  }
  EXPECT_EQ(bad, 0);
}

// Around every power of ten, where the count of digits before the point changes.
TEST(FixedTextReference, AgreesAroundEveryPowerOfTen) {
  int bad = 0;
  for (int p = -45; p <= 38; ++p) {
    float x = static_cast<float>(std::pow(10.0, p));
    for (int i = 0; i < 8; ++i) x = std::nextafter(x, 0.0f);
    for (int i = 0; i < 17; ++i) {
      bad += mismatches(x);
      x = std::nextafter(x, INFINITY);
    }
  }
  EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace roofspan
