#pragma once

#include <span>

#include "engine/command_table.h"
#include "platform/device.h"

namespace roofspan {

// Runs `roofspan <command> ...` with the arguments after the command's word, on this
// process's handles, and returns the exit status: for span and load 0 written, 1 the
// output could not be written or a math error of the table (its run-time error report
// written), 2 bad options, 129, 131, 132 a floating-point fault; for check 3 when a
// criterion does not hold; for catalog as runCatalogCommand says. The command line's
// one boundary: nothing is written before the whole output exists, and the engine's
// fault becomes the command's messages and status here.
int runCommand(const CommandSpec& command, std::span<const char* const> arguments,
               OutputDevice& errorOutput);

}  // namespace roofspan
