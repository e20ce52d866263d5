#pragma once

#include <cmath>
#include <cstdint>

#include "textio/extended_real.h"

namespace roofspan {

// The kinds of floating-point fault that end the program.
enum class FloatFault { Invalid, DivideByZero, Overflow };

// Raises the fault (M6101, M6103 or M6104; status 129, 131, 132).
[[noreturn]] void floatingPointFault(FloatFault fault);

// truncateToInteger for a magnitude of 2^31 or more, or not-a-number.
std::int32_t truncateOutsideRange(float x);

// The checks below run for every value of every row: they are inline and reduced to a
// single comparison each, so that the values stay in registers and only a value
// outside the range takes a call.

// Stores an extended value into single precision, rounding to nearest; a value that
// rounds beyond the single-precision range is the overflow fault, not-a-number invalid.
inline float storeSingle(ExtendedReal x) {
  const float stored = x.toSingle();
  // A value rounds to infinity exactly when it lies beyond the range, and to
  // not-a-number only when it is one: the stored value tells both.
  if (!std::isfinite(stored)) [[unlikely]]
    floatingPointFault(stored != stored ? FloatFault::Invalid : FloatFault::Overflow);
  return stored;
}

// n divided by d in extended precision; a division by zero is a fault (0/0 invalid).
inline ExtendedReal quotient(ExtendedReal n, ExtendedReal d) {
  if (d.isZero()) [[unlikely]]
    floatingPointFault(n.isZero() || n.isNaN() ? FloatFault::Invalid : FloatFault::DivideByZero);
  return n / d;
}

// A stored real truncated toward zero to a signed 32-bit integer. A magnitude of 2^63
// or more is the invalid fault; from 2^31 up it saturates, so that a load too large
// for its field shows as too large instead of as the low bits of its value.
inline std::int32_t truncateToInteger(float x) {
  constexpr float kTwoTo31 = 2147483648.0f;
  if (std::fabs(x) < kTwoTo31) [[likely]]
    return static_cast<std::int32_t>(x);
  return truncateOutsideRange(x);
}

}  // namespace roofspan
