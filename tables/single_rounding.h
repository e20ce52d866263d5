#pragma once

#include <bit>
#include <cstdint>

namespace roofspan {

// Tests on a value computed in double precision that tell when storing it in single
// precision gives what storing the same value computed in extended precision gives,
// for values that both lie well within 2^-44 of the exact one.

// The double precision bits of x.
inline std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }

// Whether x is zero, or at least 2^-126, the least normal single-precision value, and
// below 2^kHigh: below 2^127 storing it can neither overflow nor lose bits to a
// denormal, and a load below 2^62 truncates to an integer without a fault.
template <int kHigh = 127>
inline bool inSingleRange(double x) {
  const std::uint64_t magnitude = bitsOf(x) & 0x7fffffffffffffffu;
  constexpr std::uint64_t kLowest = 1023 - 126;  // biased exponent of 2^-126
  constexpr std::uint64_t kHighest = 1023 + kHigh - 1;
  return magnitude == 0 || (magnitude >> 52) - kLowest <= kHighest - kLowest;
}

// Whether x lies more than 1024 of its last-place units from any point halfway between
// two single-precision values, where the 29 bits the store drops are 1 and then zeros:
// then any value within 2^-44 |x| of x (1024 units are at least 2^-43 |x|) stores as x
// does.
inline bool clearOfHalfway(double x) {
  constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
  constexpr std::uint64_t kMargin = 1024;
  return (bitsOf(x) & 0x1fffffffu) - (kHalfway - kMargin) > 2 * kMargin;
}

// Whether x is exactly such a halfway point: it has at most 25 significant bits.
inline bool onHalfway(double x) { return (bitsOf(x) & 0x1fffffffu) == std::uint64_t{1} << 28; }

}  // namespace roofspan
