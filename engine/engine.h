#pragma once

#include "engine/request.h"
#include "textio/run_time_error.h"

namespace roofspan {

// The engine: a request in, its output or its fault out. It reads and writes no file
// and none of the process's handles, installs no handler, never ends the process and
// keeps nothing between two requests: any number of threads may make requests at once.

// Makes the table, the check or the roof the request asks for, in its format.
Result makeOutput(const Request& request);

// The fault of a run-time error raised while a request was made: its report's words on
// one line ("run-time error M6202: MATH - log: SING error") and its status.
Fault runTimeFault(const RunTimeFault& fault);

}  // namespace roofspan
