#pragma once

namespace roofspan {

// Every error that ends a run with a run-time error report; None is success. Each one's
// number, place, message and exit status are in the one table of run_time_error.cpp.
enum class ErrorCode {
  None,
  IntegerOverflow,
  InvalidInteger,
  RealIndefinite,
  InvalidReal,
  RealOverflow,
  MultipleRadix,
  IllegalRadix,
  TerminalOverflow,
  WriteLocked,
  NoSpaceLeft,
  ReadFailed,
  EndOfFile,
  FloatInvalid,
  FloatDivideByZero,
  FloatOverflow,
  LogDomain,
  SqrtDomain,
  LogSingularity,
};

}  // namespace roofspan
