#include "textio/decimal_extended.h"

#include <array>
#include <cstddef>

namespace roofspan {
namespace {

using Wide = unsigned __int128;

// 5^0 to 5^27: every one below 2^64, so 10^n = 5^n * 2^n is exact in the extended
// format up to n = 27, and a product or quotient of the digits with it is rounded once.
constexpr int kExactPowers = 27;
constexpr auto kPowersOfFive = [] {
  std::array<std::uint64_t, kExactPowers + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 5;
  }
  return powers;
}();

// Beyond 10^38 even the digit 1 overflows a float; below 10^-64 the 18 digits give
// less than 10^-46, under half the least float.
constexpr long kHighestPower = 38;
constexpr long kLowestPower = -64;

// An unsigned integer of 192 bits, enough for 10^18 * 5^38 and for 5^64 twice over:
// the exact values behind the far powers of ten, worked out digit by digit.
class Integer192 {
 public:
  explicit Integer192(std::uint64_t n)
      : limbs_{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)} {}
  void multiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
  }
  // Doubles the number and adds bit.
  void shiftInBit(bool bit) {
    std::uint32_t carry = bit ? 1 : 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t out = limb >> 31;
      limb = limb << 1 | carry;
      carry = out;
    }
  }
  bool atLeast(const Integer192& other) const {
    for (std::size_t i = kLimbs; i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] > other.limbs_[i];
    }
    return true;
  }
  void subtract(const Integer192& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < kLimbs; ++i) {
      const std::uint64_t difference = std::uint64_t{limbs_[i]} - other.limbs_[i] - borrow;
      limbs_[i] = static_cast<std::uint32_t>(difference);
      borrow = (difference >> 63) & 1;
    }
  }
  bool bit(int i) const {
    return ((limbs_[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1) != 0;
  }
  int bitLength() const {
    for (int i = kLimbs * 32 - 1; i >= 0; --i) {
      if (bit(i)) return i + 1;
    }
    return 0;
  }
  bool isZero() const { return bitLength() == 0; }

 private:
  static constexpr int kLimbs = 6;
  std::array<std::uint32_t, kLimbs> limbs_{};
};

// digits * 5^power * 2^power for power from 28 to 38: the product's leading 128 bits,
// the rest as sticky.
template <typename Real>
Real farProduct(std::uint64_t digits, int power) {
  Integer192 n(digits);
  for (int i = 0; i < power; ++i) n.multiplyBy(5);
  const int length = n.bitLength();
  const int drop = length > 128 ? length - 128 : 0;
  Wide top = 0;
  for (int i = length - 1; i >= drop; --i) top = top << 1 | (n.bit(i) ? 1 : 0);
  bool sticky = false;
  for (int i = 0; i < drop; ++i) sticky = sticky || n.bit(i);
  return Real::rounded(false, top, power + drop, sticky);
}

// digits / (5^places * 2^places) for places from 28 to 64: a quotient of at least 67
// bits by binary long division, the remainder as sticky.
template <typename Real>
Real farQuotient(std::uint64_t digits, int places) {
  Integer192 divisor(1);
  for (int i = 0; i < places; ++i) divisor.multiplyBy(5);
  const int shift = 67 + divisor.bitLength();  // digits * 2^shift / divisor >= 2^67
  Integer192 remainder(0);
  Wide quotient = 0;
  for (int i = 63 + shift; i >= 0; --i) {
    remainder.shiftInBit(i >= shift && ((digits >> (i - shift)) & 1) != 0);
    quotient <<= 1;
    if (remainder.atLeast(divisor)) {
      remainder.subtract(divisor);
      quotient |= 1;
    }
  }
  return Real::rounded(false, quotient, -shift - places, !remainder.isZero());
}

}  // namespace

template <typename Real>
Real decimalIn(std::uint64_t digits, long power) {
  if (digits == 0) return Real(0.0f);
  if (power > kHighestPower) return Real(__builtin_inff());
  if (power < kLowestPower) return Real(0.0f);
  const auto places = static_cast<int>(power < 0 ? -power : power);
  if (places <= kExactPowers) {
    const Real mantissa = Real::fromInteger(digits);
    const Real scale =
        Real::fromInteger(kPowersOfFive[static_cast<std::size_t>(places)]).scaled(places);
    return power < 0 ? mantissa / scale : mantissa * scale;
  }
  return power < 0 ? farQuotient<Real>(digits, places) : farProduct<Real>(digits, places);
}

template ExtendedReal decimalIn<ExtendedReal>(std::uint64_t digits, long power);
#if defined(ROOFSPAN_EXTENDED_IN_HARDWARE)
template SoftExtended decimalIn<SoftExtended>(std::uint64_t digits, long power);
#endif

}  // namespace roofspan
