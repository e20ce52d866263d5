/*
 * Maps each floating-point fault to its run-time error and finishes the truncations that are too
 * large for the inline path.
 */
#include "textio/float_faults.h"

#include "textio/run_time_error.h"

namespace roofspan {

void floatingPointFault(FloatFault fault) {
  switch (fault) {
    case FloatFault::Invalid:
      raiseRunTimeError(ErrorCode::FloatInvalid);
    case FloatFault::DivideByZero:
      raiseRunTimeError(ErrorCode::FloatDivideByZero);
    case FloatFault::Overflow:
      raiseRunTimeError(ErrorCode::FloatOverflow);
  }
  raiseRunTimeError(ErrorCode::FloatInvalid);
}

std::int32_t truncateOutsideRange(float x) {
  constexpr float kTwoTo63 = 9223372036854775808.0f;
  constexpr float kTwoTo31 = 2147483648.0f;
  // Not-a-number passes none of the later comparisons, so it must stop here. Exactly -2^63 is a
  // fault too.
  if (x != x || x >= kTwoTo63 || x <= -kTwoTo63) floatingPointFault(FloatFault::Invalid);
  if (x >= kTwoTo31) return INT32_MAX;
  if (x < -kTwoTo31) return INT32_MIN;
  return static_cast<std::int32_t>(x);  // -2^31 itself
}

}  // namespace roofspan
