#include "textio/float_faults.h"

#include "textio/run_time_error.h"

namespace roofspan {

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

}  // namespace roofspan
