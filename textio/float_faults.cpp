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

}  // namespace roofspan
