#pragma once

#include <cstddef>
#include <string_view>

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

// The exit status the program ends with after the error's report.
int exitStatusOf(ErrorCode code);

// Room for the longest report.
inline constexpr std::size_t kReportSize = 160;

// The bytes of the error's report for the standard error output: an empty line and
// two text lines, each ended by CR LF; unitName names the unit of an input/output error.
std::size_t formatReport(ErrorCode code, std::string_view unitName, char (&report)[kReportSize]);

// Writes the report to the standard error output and ends the program.
[[noreturn]] void runTimeError(ErrorCode code, std::string_view unitName = "CON");

}  // namespace roofspan
