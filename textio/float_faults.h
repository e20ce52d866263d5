#pragma once

#include <cstdint>

namespace roofspan {

// The kinds of floating-point fault that end the program.
enum class FloatFault { Invalid, DivideByZero, Overflow };

// Reports the fault (M6101, M6103 or M6104) and ends the program (status 129, 131, 132).
[[noreturn]] void floatingPointFault(FloatFault fault);

// Stores an extended value into single precision, rounding to nearest; a value that
// rounds beyond the single-precision range is the overflow fault, not-a-number invalid.
float storeSingle(long double x);

// n divided by d in extended precision; a division by zero is a fault (0/0 invalid).
long double quotient(long double n, long double d);

// A stored real truncated toward zero to a signed 32-bit integer. A magnitude of 2^63
// or more is the invalid fault; from 2^31 up it saturates, so that a load too large
// for its field shows as too large instead of as the low bits of its value.
std::int32_t truncateToInteger(float x);

}  // namespace roofspan
