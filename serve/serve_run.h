#pragma once

#include <span>

#include "platform/device.h"

namespace roofspan {

// Runs `roofspan serve` with the arguments after its word: binds, writes the URL as the
// first line of output, serves until SIGTERM or SIGINT, then lets the requests in
// flight finish and ends by that signal. Returns the exit status otherwise: 0 after
// --help, 1 when the address cannot be listened on or the server fails, 2 for bad
// options.
int runServe(std::span<const char* const> arguments, OutputDevice& output,
             OutputDevice& errorOutput);

}  // namespace roofspan
