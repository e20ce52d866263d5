#pragma once

namespace roofspan {

// Every error that ends the program with a run-time error report; None is success.
enum class ErrorCode {
  None,
  IntegerOverflow,    // F6100
  InvalidInteger,     // F6101
  RealIndefinite,     // F6102
  InvalidReal,        // F6103
  RealOverflow,       // F6104
  MultipleRadix,      // F6302
  IllegalRadix,       // F6303
  TerminalOverflow,   // F6407
  TooManyUnits,       // F6418
  WriteLocked,        // F6421
  NoSpaceLeft,        // F6422
  ReadFailed,         // F6500
  EndOfFile,          // F6501
  FloatInvalid,       // M6101
  FloatDivideByZero,  // M6103
  FloatOverflow,      // M6104
  LogDomain,          // M6201, log
  SqrtDomain,         // M6201, sqrt
  LogSingularity,     // M6202, log
};

}  // namespace roofspan
