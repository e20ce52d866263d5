#pragma once

#include <span>

#include "commands/command_options.h"

namespace roofspan {

// Runs `roofspan span ...` or `roofspan load ...` with the arguments after the
// command's name and returns the exit status: 0 written, 1 the output could not be
// written, 2 bad options. A math error or floating-point fault of the table ends the
// program with its run-time error report and status before any output exists.
int runTableCommand(TableKind table, std::span<const char* const> arguments);

}  // namespace roofspan
