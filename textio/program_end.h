#pragma once

#include <string_view>

#include "textio/run_time_error.h"
#include "textio/runtime.h"

namespace roofspan {

// The end of a run and what leads to it, on whatever units are connected.

// Writes the bytes to the standard error output, after what the units hold back;
// failures are ignored.
void writeErrorOutput(Runtime& runtime, std::string_view bytes);

// The stop: writes its message after the line end the console still owes.
void stopProgram(Runtime& runtime);

// Closes the printer, then the console, each writing the line end it owes; returns the
// status to end with: status, or that of a report when closing fails.
int closeRun(Runtime& runtime, int status);

// The way out with a run-time error report: the report goes to the standard error
// output, and the units are closed as by closeRun, but nothing they still fail to write
// is reported, so that a run writes one report whatever its cause. Returns the exit
// status that goes with the error.
int endWithReport(Runtime& runtime, const RunTimeFault& fault);

// The one boundary of a dialogue run: runs the body on the runtime; a run-time error
// raised in it ends the run with its report. Returns the exit status. An interruption,
// raised in the body or on the way out, ends the run where it is: nothing more is
// written, and 128 + its signal is returned; the caller keeps what may be kept.
template <typename Body>
int runToEnd(Runtime& runtime, Body&& body) {
  try {
    try {
      body();
    } catch (const RunTimeFault& fault) {
      return endWithReport(runtime, fault);
    }
    return closeRun(runtime, 0);
  } catch (const Interruption& interruption) {
    return 128 + interruption.signal();
  }
}

}  // namespace roofspan
