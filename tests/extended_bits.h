#pragma once

#include <cstdint>
#include <cstring>

#include "textio/extended_real.h"

namespace roofspan::testing {

// The bits of the extended format as the processor's long double holds them, for the
// tests and the fuzz target that hold SoftExtended to it on x86.
#if defined(ROOFSPAN_EXTENDED_IN_HARDWARE)
inline SoftExtended softOf(long double x) {
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof x);
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  return SoftExtended::fromBits(signAndExponent, significand);
}

inline long double hardOf(SoftExtended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = x.significand();
  const std::uint16_t signAndExponent = x.signAndExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The same value, or both not a number.
inline bool sameBits(SoftExtended a, long double b) {
  const SoftExtended c = softOf(b);
  if (a.isNaN() || c.isNaN()) return a.isNaN() && c.isNaN();
  return a.signAndExponent() == c.signAndExponent() && a.significand() == c.significand();
}

#endif

}  // namespace roofspan::testing
