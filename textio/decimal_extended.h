#pragma once

#include <cstdint>

#include "textio/extended_real.h"

namespace roofspan {

// digits * 10^power rounded once to the extended format, to nearest with ties to even,
// for digits below 10^18. A value beyond 10^39 is given as an infinity and one below
// 10^-46 as zero: both are far outside what a single-precision field can hold, and
// read as such (too large, or 0). A template over the type, as the logarithm is, so
// that SoftExtended is held to the processor's format on x86 too; made for ExtendedReal
// and SoftExtended.
template <typename Real>
Real decimalIn(std::uint64_t digits, long power);

inline ExtendedReal decimalInExtended(std::uint64_t digits, long power) {
  return decimalIn<ExtendedReal>(digits, power);
}

}  // namespace roofspan
