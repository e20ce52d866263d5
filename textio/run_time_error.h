#pragma once

#include <cstddef>
#include <exception>
#include <string_view>

#include "textio/error_code.h"

namespace roofspan {

// A run-time error, raised where it is found: an input that is not a valid field, a
// write that lost bytes, an error of a mathematical function, a floating-point fault.
// The boundary of the run catches it and turns it into the report and the exit status,
// so that it ends only the run it was raised in.
class RunTimeFault final : public std::exception {
 public:
  RunTimeFault(ErrorCode code, std::string_view unitName) : code_(code), unitName_(unitName) {}
  ErrorCode code() const { return code_; }
  // The unit an input/output error names; the unit names are constants of the program.
  std::string_view unitName() const { return unitName_; }
  const char* what() const noexcept override { return "run-time error"; }

 private:
  ErrorCode code_;
  std::string_view unitName_;
};

// Raises the run-time error.
[[noreturn]] void raiseRunTimeError(ErrorCode code, std::string_view unitName = "CON");

// An interruption (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU) that a wait of the run
// returned for. It is raised where the wait returns, and ends the run at its boundary,
// which keeps what the run finished and ends the program by the signal.
class Interruption final : public std::exception {
 public:
  explicit Interruption(int signal) : signal_(signal) {}
  int signal() const { return signal_; }
  const char* what() const noexcept override { return "interrupted"; }

 private:
  int signal_;
};

// Raises the pending interruption.
[[noreturn]] void raiseInterruption();

// The exit status the program ends with after the error's report.
int exitStatusOf(ErrorCode code);

// Room for the longest report.
inline constexpr std::size_t kReportSize = 160;

// The bytes of the error's report for the standard error output: an empty line and
// two text lines, each ended by CR LF; unitName names the unit of an input/output error.
std::size_t formatReport(ErrorCode code, std::string_view unitName, char (&report)[kReportSize]);

}  // namespace roofspan
