#include "textio/extended_real.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace roofspan {
namespace {

using Wide = unsigned __int128;

// A binary floating-point format as its rounding sees it: a value is a significand of
// at most `precision` bits times 2^e, e from `lowest` (the subnormals') to `highest`.
struct Format {
  int precision;
  int lowest;
  int highest;
};
constexpr Format kExtended = {64, -16445, 16320};
constexpr Format kDouble = {53, -1074, 971};
constexpr Format kSingle = {24, -149, 104};

// The extended format's exponent of the significand's lowest bit is the biased
// exponent less this (a biased exponent of 0 counts as 1: the subnormals).
constexpr int kLowestBitBias = 16383 + 63;
constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
// The format's default not-a-number, the one an invalid operation gives.
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

int bitLength(Wide x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return 128 - std::countl_zero(high);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// A rounded value: significand * 2^exponent, the significand below 2^precision and at
// or above 2^(precision - 1) unless the exponent is the lowest (or the value zero).
struct Rounding {
  std::uint64_t significand = 0;
  int exponent = 0;
  bool overflow = false;
};

// magnitude * 2^exponent, plus less than one unit of its lowest bit when sticky, to
// nearest with ties to even in the format.
Rounding roundTo(const Format& format, Wide magnitude, int exponent, bool sticky) {
  if (magnitude == 0) return {};
  const int drop = std::max(bitLength(magnitude) - format.precision, format.lowest - exponent);
  Wide kept = magnitude;
  if (drop <= 0) {
    kept <<= -drop;  // exact: normalised, or down to the lowest exponent
  } else if (drop > 128) {
    kept = 0;  // below half the least unit
  } else {
    const Wide half = Wide{1} << (drop - 1);
    kept = drop == 128 ? 0 : magnitude >> drop;
    const bool above = (magnitude & half) != 0;
    const bool rest = sticky || (magnitude & (half - 1)) != 0;
    if (above && (rest || (kept & 1) != 0)) ++kept;
  }
  exponent += drop;
  if (kept >> format.precision != 0) {  // rounded up to the next power of two
    kept >>= 1;
    ++exponent;
  }
  if (kept == 0) return {};
  return {static_cast<std::uint64_t>(kept), exponent, exponent > format.highest};
}

// A finite extended value as sign, significand and the exponent of its lowest bit.
struct Finite {
  bool negative;
  std::uint64_t significand;
  int exponent;
};

Finite unpack(SoftExtended x) {
  const int biased = x.signAndExponent() & 0x7fff;
  return {x.signBit(), x.significand(), std::max(biased, 1) - kLowestBitBias};
}

// The same value with the significand's leading bit set (a nonzero one).
Finite normalised(Finite x) {
  const int shift = std::countl_zero(x.significand);
  return {x.negative, x.significand << shift, x.exponent - shift};
}

SoftExtended infinity(bool negative) {
  return SoftExtended::fromBits(static_cast<std::uint16_t>((negative ? kSignBit : 0) | 0x7fff),
                                kLeadingBit);
}
SoftExtended zero(bool negative) { return SoftExtended::fromBits(negative ? kSignBit : 0, 0); }
SoftExtended defaultNaN() { return SoftExtended::fromBits(0xffff, kLeadingBit | kQuietBit); }
SoftExtended quieted(SoftExtended x) {
  return SoftExtended::fromBits(x.signAndExponent(), x.significand() | kLeadingBit | kQuietBit);
}

SoftExtended packed(bool negative, const Rounding& r) {
  if (r.overflow) return infinity(negative);
  if (r.significand == 0) return zero(negative);
  const int biased = (r.significand & kLeadingBit) != 0 ? r.exponent + kLowestBitBias : 0;
  return SoftExtended::fromBits(static_cast<std::uint16_t>((negative ? kSignBit : 0) | biased),
                                r.significand);
}

// An IEEE binary value of the format from its rounding: the bits of sign, biased
// exponent and fraction, for a format whose fraction has precision - 1 bits.
template <typename Bits>
Bits ieeeBits(const Format& format, bool negative, const Rounding& r) {
  constexpr int kWidth = sizeof(Bits) * 8;
  const int fraction = format.precision - 1;
  const Bits sign = Bits{negative ? 1u : 0u} << (kWidth - 1);
  const Bits maxBiased = (Bits{1} << (kWidth - 1 - fraction)) - 1;
  if (r.overflow) return sign | maxBiased << fraction;
  if (r.significand >> fraction == 0) return sign | static_cast<Bits>(r.significand);
  const int biasedExponent = r.exponent - format.lowest + 1;  // 1 and up: a normal value
  const auto biased = static_cast<Bits>(biasedExponent);
  const Bits mask = (Bits{1} << fraction) - 1;
  return sign | biased << fraction | (static_cast<Bits>(r.significand) & mask);
}

// An IEEE binary value read into the extended format: exact for every finite value.
SoftExtended fromIeee(const Format& format, bool negative, std::uint64_t biased,
                      std::uint64_t fraction, std::uint64_t maxBiased) {
  const int fractionBits = format.precision - 1;
  if (biased == maxBiased) {
    const std::uint16_t top = (negative ? kSignBit : 0) | 0x7fff;
    if (fraction == 0) return infinity(negative);
    return SoftExtended::fromBits(top, kLeadingBit | kQuietBit | fraction << (63 - fractionBits));
  }
  const std::uint64_t significand =
      biased == 0 ? fraction : fraction | std::uint64_t{1} << fractionBits;
  const int exponent = static_cast<int>(std::max<std::uint64_t>(biased, 1)) + format.lowest - 1;
  return SoftExtended::rounded(negative, significand, exponent);
}

// The integer square root of m and what is left over: m = root^2 + rest.
std::pair<Wide, Wide> integerSquareRoot(Wide m) {
  Wide root = 0;
  Wide bit = Wide{1} << 126;
  while (bit > m) bit >>= 2;
  while (bit != 0) {
    if (m >= root + bit) {
      m -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return {root, m};
}

}  // namespace

SoftExtended::SoftExtended(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  *this = fromIeee(kSingle, (bits >> 31) != 0, (bits >> 23) & 0xff, bits & 0x7fffff, 0xff);
}

SoftExtended::SoftExtended(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  *this =
      fromIeee(kDouble, (bits >> 63) != 0, (bits >> 52) & 0x7ff, bits & 0xfffffffffffffu, 0x7ff);
}

SoftExtended SoftExtended::fromInteger(std::uint64_t n) { return rounded(false, n, 0); }

SoftExtended SoftExtended::rounded(bool negative, Wide magnitude, int exponent, bool sticky) {
  return packed(negative, roundTo(kExtended, magnitude, exponent, sticky));
}

SoftExtended SoftExtended::fromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  SoftExtended x;
  x.signAndExponent_ = signAndExponent;
  x.significand_ = significand;
  return x;
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  if (a.isNaN()) return quieted(a);
  if (b.isNaN()) return quieted(b);
  const bool negative = a.signBit() != b.signBit();
  if (a.isInfinite() || b.isInfinite()) {
    return a.isZero() || b.isZero() ? defaultNaN() : infinity(negative);
  }
  const Finite x = unpack(a);
  const Finite y = unpack(b);
  return SoftExtended::rounded(negative, Wide{x.significand} * y.significand,
                               x.exponent + y.exponent);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  if (a.isNaN()) return quieted(a);
  if (b.isNaN()) return quieted(b);
  const bool negative = a.signBit() != b.signBit();
  if (a.isInfinite()) return b.isInfinite() ? defaultNaN() : infinity(negative);
  if (b.isInfinite()) return zero(negative);
  if (b.isZero()) return a.isZero() ? defaultNaN() : infinity(negative);
  if (a.isZero()) return zero(negative);
  const Finite x = normalised(unpack(a));
  const Finite y = normalised(unpack(b));
  // A quotient of 64 or 65 bits and two more, so that the rounding sees the bit after
  // the last one kept; the remainder tells whether anything lies below.
  const Wide dividend = Wide{x.significand} << 64;
  Wide quotient = dividend / y.significand;
  Wide remainder = dividend % y.significand;
  for (int i = 0; i < 2; ++i) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= y.significand) {
      remainder -= y.significand;
      quotient |= 1;
    }
  }
  return SoftExtended::rounded(negative, quotient, x.exponent - y.exponent - 66, remainder != 0);
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
  if (a.isNaN()) return quieted(a);
  if (b.isNaN()) return quieted(b);
  if (a.isInfinite() || b.isInfinite()) {
    if (a.isInfinite() && b.isInfinite() && a.signBit() != b.signBit()) return defaultNaN();
    return a.isInfinite() ? a : b;
  }
  if (a.isZero() && b.isZero()) return zero(a.signBit() && b.signBit());
  if (a.isZero()) return b;
  if (b.isZero()) return a;
  Finite x = unpack(a);
  Finite y = unpack(b);
  if (x.exponent < y.exponent) std::swap(x, y);
  // Both significands moved up 62 places; the smaller one then down to the larger
  // one's exponent, any bit shifted out kept as a 1 in its lowest place, which rounds
  // as the exact value does.
  const Wide larger = Wide{x.significand} << 62;
  Wide smaller = Wide{y.significand} << 62;
  const int shift = x.exponent - y.exponent;
  if (shift >= 127) {
    smaller = 1;
  } else if (shift > 0) {
    const bool lost = (smaller & ((Wide{1} << shift) - 1)) != 0;
    smaller = (smaller >> shift) | (lost ? 1 : 0);
  }
  const int exponent = x.exponent - 62;
  if (x.negative == y.negative)
    return SoftExtended::rounded(x.negative, larger + smaller, exponent);
  if (larger == smaller) return zero(false);
  if (larger > smaller) return SoftExtended::rounded(x.negative, larger - smaller, exponent);
  return SoftExtended::rounded(y.negative, smaller - larger, exponent);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + b.negated(); }

SoftExtended sqrt(SoftExtended x) {
  if (x.isNaN()) return quieted(x);
  if (x.isZero()) return x;
  if (x.signBit()) return defaultNaN();
  if (x.isInfinite()) return x;
  const Finite f = normalised(unpack(x));
  // The significand moved up 64 or 63 places, for an even exponent: its root has 64
  // bits, and the remainder tells on which side of the halfway point the rest lies
  // (a square root is never exactly halfway).
  const int shift = (f.exponent & 1) == 0 ? 64 : 63;
  const auto [root, rest] = integerSquareRoot(Wide{f.significand} << shift);
  const Wide lowBits = rest > root ? 3 : rest != 0 ? 1 : 0;
  return SoftExtended::rounded(false, root << 2 | lowBits, (f.exponent - shift) / 2 - 2);
}

SoftExtended SoftExtended::scaled(int n) const {
  if (isNaN() || isInfinite() || isZero()) return *this;
  const Finite f = unpack(*this);
  return rounded(f.negative, f.significand, f.exponent + n);
}

float SoftExtended::toSingle() const {
  if (isNaN()) return std::bit_cast<float>(signBit() ? 0xffc00000u : 0x7fc00000u);
  if (isInfinite()) return std::bit_cast<float>(signBit() ? 0xff800000u : 0x7f800000u);
  const Finite f = unpack(*this);
  const Rounding r = roundTo(kSingle, f.significand, f.exponent, false);
  return std::bit_cast<float>(ieeeBits<std::uint32_t>(kSingle, f.negative, r));
}

double SoftExtended::toDouble() const {
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  if (isNaN()) return std::bit_cast<double>((signBit() ? kSign : 0) | 0x7ff8000000000000u);
  if (isInfinite()) return std::bit_cast<double>((signBit() ? kSign : 0) | 0x7ff0000000000000u);
  const Finite f = unpack(*this);
  const Rounding r = roundTo(kDouble, f.significand, f.exponent, false);
  return std::bit_cast<double>(ieeeBits<std::uint64_t>(kDouble, f.negative, r));
}

int SoftExtended::binaryExponent() const {
  const Finite f = unpack(*this);
  return 63 - std::countl_zero(f.significand) + f.exponent;
}

bool operator==(SoftExtended a, SoftExtended b) {
  if (a.isNaN() || b.isNaN()) return false;
  if (a.isZero() && b.isZero()) return true;
  return a.signAndExponent_ == b.signAndExponent_ && a.significand_ == b.significand_;
}

bool operator<(SoftExtended a, SoftExtended b) {
  if (a.isNaN() || b.isNaN() || (a.isZero() && b.isZero())) return false;
  if (a.signBit() != b.signBit()) return a.signBit();
  const auto magnitude = [](SoftExtended x) { return std::pair{x.biased(), x.significand_}; };
  return a.signBit() ? magnitude(b) < magnitude(a) : magnitude(a) < magnitude(b);
}

}  // namespace roofspan
