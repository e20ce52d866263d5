#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace roofspan {

// A real in the 80-bit extended format (sign, 15-bit exponent, 64-bit significand with
// its leading bit explicit), computed with integer operations on the significands.
// Every operation rounds to nearest with ties to even exactly as that format does,
// subnormal results included, so the tables' digits do not depend on what the
// compiler's long double is on the machine at hand. Operations on infinities and
// not-a-number follow the format's rules; the caller checks for the faults it reports
// (a zero divisor, a store that overflows or is not a number).
class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  explicit SoftExtended(float x);      // exact
  explicit SoftExtended(double x);     // exact
  static SoftExtended fromInteger(std::uint64_t n);

  // The value magnitude * 2^exponent, with any bits below it nonzero where sticky is
  // set, rounded once; a magnitude below 2^64 with sticky false is exact.
  static SoftExtended rounded(bool negative, unsigned __int128 magnitude, int exponent,
                              bool sticky = false);

  // The format's own bits: sign and biased exponent, and the significand.
  static SoftExtended fromBits(std::uint16_t signAndExponent, std::uint64_t significand);
  // The same interface as the processor's format below.
  static SoftExtended fromSoft(SoftExtended x) { return x; }
  SoftExtended toSoft() const { return *this; }
  std::uint16_t signAndExponent() const { return signAndExponent_; }
  std::uint64_t significand() const { return significand_; }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a) { return a.negated(); }
  friend SoftExtended sqrt(SoftExtended x);
  // x * 2^n, rounded only where the result leaves the normal range.
  SoftExtended scaled(int n) const;

  // Rounded to nearest single or double precision, ties to even; beyond the range an
  // infinity, not-a-number stays one.
  float toSingle() const;
  double toDouble() const;

  bool isNaN() const { return biased() == kMaxBiased && (significand_ << 1) != 0; }
  bool isInfinite() const { return biased() == kMaxBiased && (significand_ << 1) == 0; }
  bool isZero() const { return significand_ == 0 && biased() != kMaxBiased; }
  bool signBit() const { return (signAndExponent_ & 0x8000u) != 0; }
  // The exponent e of a finite nonzero value, with 2^e <= |value| < 2^(e+1).
  int binaryExponent() const;

  friend bool operator==(SoftExtended a, SoftExtended b);
  friend bool operator<(SoftExtended a, SoftExtended b);
  friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }

 private:
  static constexpr std::uint16_t kMaxBiased = 0x7fff;
  std::uint16_t biased() const { return signAndExponent_ & kMaxBiased; }
  SoftExtended negated() const {
    SoftExtended r = *this;
    r.signAndExponent_ ^= 0x8000u;
    return r;
  }

  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

// On x86 the processor's long double is this very format, and its instructions do in
// one step what SoftExtended does in several: there ExtendedReal is a thin wrapper over
// it, with the same operations. Elsewhere (the 128-bit long double of aarch64 Linux,
// the 64-bit one of other systems) it is SoftExtended. ROOFSPAN_SOFTWARE_EXTENDED
// forces SoftExtended on x86 too, to measure the two against each other.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(ROOFSPAN_SOFTWARE_EXTENDED)
#define ROOFSPAN_EXTENDED_IN_HARDWARE 1
static_assert(std::numeric_limits<long double>::digits == 64,
              "the x86 long double is the 80-bit extended format");

class HardwareExtended {
 public:
  constexpr HardwareExtended() = default;
  constexpr explicit HardwareExtended(float x) : value_(x) {}
  constexpr explicit HardwareExtended(double x) : value_(x) {}
  static HardwareExtended fromInteger(std::uint64_t n) {
    return HardwareExtended(static_cast<long double>(n));
  }
  static HardwareExtended rounded(bool negative, unsigned __int128 magnitude, int exponent,
                                  bool sticky = false) {
    return fromSoft(SoftExtended::rounded(negative, magnitude, exponent, sticky));
  }
  static HardwareExtended fromSoft(SoftExtended x) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = x.significand();
    const std::uint16_t signAndExponent = x.signAndExponent();
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return HardwareExtended(value);
  }
  SoftExtended toSoft() const {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value_, sizeof value_);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return SoftExtended::fromBits(signAndExponent, significand);
  }

  friend HardwareExtended operator+(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.value_ + b.value_);
  }
  friend HardwareExtended operator-(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.value_ - b.value_);
  }
  friend HardwareExtended operator*(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.value_ * b.value_);
  }
  friend HardwareExtended operator/(HardwareExtended a, HardwareExtended b) {
    return HardwareExtended(a.value_ / b.value_);
  }
  friend HardwareExtended operator-(HardwareExtended a) { return HardwareExtended(-a.value_); }
  friend HardwareExtended sqrt(HardwareExtended x) {
    return HardwareExtended(__builtin_sqrtl(x.value_));
  }
  // A product with 2^n rounds as ldexpl does, once and only where the result leaves
  // the normal range, wherever 2^n is itself a normal value; it takes no call.
  HardwareExtended scaled(int n) const {
    if (n < -16382 || n > 16383) return HardwareExtended(__builtin_ldexpl(value_, n));
    const std::uint64_t significand = std::uint64_t{1} << 63;
    const auto exponent = static_cast<std::uint16_t>(n + 16383);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &exponent, 2);
    long double power;
    std::memcpy(&power, bytes, sizeof power);
    return HardwareExtended(value_ * power);
  }

  float toSingle() const { return static_cast<float>(value_); }
  double toDouble() const { return static_cast<double>(value_); }
  bool isNaN() const { return value_ != value_; }
  bool isInfinite() const { return __builtin_isinf(value_) != 0; }
  bool isZero() const { return value_ == 0; }
  bool signBit() const { return __builtin_signbit(value_) != 0; }
  int binaryExponent() const { return __builtin_ilogbl(value_); }

  friend bool operator==(HardwareExtended a, HardwareExtended b) { return a.value_ == b.value_; }
  friend bool operator<(HardwareExtended a, HardwareExtended b) { return a.value_ < b.value_; }
  friend bool operator>(HardwareExtended a, HardwareExtended b) { return a.value_ > b.value_; }

 private:
  constexpr explicit HardwareExtended(long double x) : value_(x) {}
  long double value_ = 0;
};

using ExtendedReal = HardwareExtended;
#else
using ExtendedReal = SoftExtended;
#endif

}  // namespace roofspan
