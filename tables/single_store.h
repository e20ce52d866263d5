#pragma once

#include <bit>
#include <cstdint>

namespace roofspan {

// The checks with which a row worked out in double precision stores what the row in
// extended precision stores.
//
// Storing into single precision drops the 29 lowest bits of a double's significand and
// rounds on the points halfway between two floats, where those bits are 1 and then
// zeros. A double that lies within its error bound of the exact value, and farther than
// that bound from every such point, therefore stores as the exact value does, and as
// the extended value, far nearer to it, does too.

// Whether x lies more than kMargin of its last-place units from any point halfway
// between two floats; x lies in the normal range of floats.
template <std::uint64_t kMargin>
[[gnu::always_inline]] inline bool clearOfHalfway(double x) {
  constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
  static_assert(kMargin < kHalfway);
  return (std::bit_cast<std::uint64_t>(x) & 0x1fffffffu) - (kHalfway - kMargin) > 2 * kMargin;
}

// Whether every value from least to most (magnitudes, each within a few last-place
// units of a value) stores as a normal float, without a margin's worth of doubt: far
// inside the range, which ends at 2^-126 and 2^128.
inline bool farInsideSingleRange(double least, double most) {
  return least >= 0x1p-120 && most <= 0x1p120;
}

}  // namespace roofspan
