#include "textio/float_faults.h"

#include "textio/run_time_error.h"

namespace roofspan {
namespace {

// Halfway between the largest float and 2^128: from here on rounding gives infinity.
constexpr long double kSingleOverflow = 0x1.ffffffp+127L;

}  // namespace

void floatingPointFault(FloatFault fault) {
  switch (fault) {
    case FloatFault::Invalid:
      runTimeError(ErrorCode::FloatInvalid);
    case FloatFault::DivideByZero:
      runTimeError(ErrorCode::FloatDivideByZero);
    case FloatFault::Overflow:
      runTimeError(ErrorCode::FloatOverflow);
  }
  runTimeError(ErrorCode::FloatInvalid);
}

float storeSingle(long double x) {
  if (x != x) floatingPointFault(FloatFault::Invalid);
  if (x >= kSingleOverflow || x <= -kSingleOverflow) floatingPointFault(FloatFault::Overflow);
  return static_cast<float>(x);
}

long double quotient(long double n, long double d) {
  if (d == 0) floatingPointFault(n == 0 || n != n ? FloatFault::Invalid : FloatFault::DivideByZero);
  return n / d;
}

std::int32_t truncateToInteger(float x) {
  constexpr float kTwoTo63 = 9223372036854775808.0f;
  constexpr float kTwoTo31 = 2147483648.0f;
  if (x != x || x >= kTwoTo63 || x <= -kTwoTo63) floatingPointFault(FloatFault::Invalid);
  if (x >= kTwoTo31) return INT32_MAX;
  if (x < -kTwoTo31) return INT32_MIN;
  return static_cast<std::int32_t>(x);
}

}  // namespace roofspan
