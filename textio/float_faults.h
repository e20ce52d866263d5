#pragma once

#include <cstdint>

namespace roofspan {

// The kinds of floating-point fault that end the program.
enum class FloatFault { Invalid, DivideByZero, Overflow };

// Reports the fault (M6101, M6103 or M6104) and ends the program (status 129, 131, 132).
[[noreturn]] void floatingPointFault(FloatFault fault);

// Halfway between the largest float and 2^128: from here on rounding gives infinity.
inline constexpr long double kSingleOverflow = 0x1.ffffffp+127L;

// The checks below run for every value of every row: they are inline so that the
// values stay in registers, and only the fault itself is a call.

// Stores an extended value into single precision, rounding to nearest; a value that
// rounds beyond the single-precision range is the overflow fault, not-a-number invalid.
inline float storeSingle(long double x) {
  if (x != x) [[unlikely]]
    floatingPointFault(FloatFault::Invalid);
  if (x >= kSingleOverflow || x <= -kSingleOverflow) [[unlikely]]
    floatingPointFault(FloatFault::Overflow);
  return static_cast<float>(x);
}

// n divided by d in extended precision; a division by zero is a fault (0/0 invalid).
inline long double quotient(long double n, long double d) {
  if (d == 0) [[unlikely]]
    floatingPointFault(n == 0 || n != n ? FloatFault::Invalid : FloatFault::DivideByZero);
  return n / d;
}

// A stored real truncated toward zero to a signed 32-bit integer. A magnitude of 2^63
// or more is the invalid fault; from 2^31 up it saturates, so that a load too large
// for its field shows as too large instead of as the low bits of its value.
inline std::int32_t truncateToInteger(float x) {
  constexpr float kTwoTo63 = 9223372036854775808.0f;
  constexpr float kTwoTo31 = 2147483648.0f;
  if (x != x || x >= kTwoTo63 || x <= -kTwoTo63) [[unlikely]]
    floatingPointFault(FloatFault::Invalid);
  if (x >= kTwoTo31) return INT32_MAX;
  if (x < -kTwoTo31) return INT32_MIN;
  return static_cast<std::int32_t>(x);
}

}  // namespace roofspan
