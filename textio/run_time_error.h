#pragma once

#include <cstddef>
#include <string_view>

#include "textio/error_code.h"

namespace roofspan {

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
