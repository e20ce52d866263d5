#pragma once

namespace roofspan {

// The kinds of floating-point fault that end the program.
enum class FloatFault { Invalid, DivideByZero, Overflow };

// Reports the fault (M6101, M6103 or M6104) and ends the program (status 129, 131, 132).
[[noreturn]] void floatingPointFault(FloatFault fault);

// Stores an extended value into single precision, rounding to nearest; a value that
// rounds beyond the single-precision range is the overflow fault, not-a-number invalid.
float storeSingle(long double x);

}  // namespace roofspan
