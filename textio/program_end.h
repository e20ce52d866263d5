#pragma once

#include <string_view>

namespace roofspan {

// The end of the program and what leads to it, on whatever units are connected.

// Writes out what every unit's device holds back, as before a read of standard input
// or a command; with check, a failure ends the program with its report.
void flushAllUnits(bool check);

// Before standard input is read, what the units collected goes out, so that a program
// that answers the prompts sees each one. A regular file has every answer already and
// nobody waits: there the bytes stay, to leave in whole blocks, and only a report
// sends the ones collected before the read first, so that a failure to write them
// still ends the run as it would have at the read.
void flushBeforeRead();

// Writes the bytes to the standard error output, after what the units hold back;
// failures are ignored.
void writeErrorOutput(std::string_view bytes);

// Closes the printer, then the console, each writing the line end it owes, and
// ends the process with the status.
[[noreturn]] void closeAllUnits(int status);

// The stop: shows its message and ends the program with status 0.
[[noreturn]] void stopProgram();

// The one way out with a run-time error report: the report goes to the standard error
// output, and the units are closed as by closeAllUnits, but nothing they still fail to
// write is reported, so that a run writes one report whatever its cause.
[[noreturn]] void endWithReport(std::string_view report, int status);

}  // namespace roofspan
