#pragma once

#include <span>

#include "engine/command_table.h"
#include "platform/device.h"

namespace roofspan {

// Runs `roofspan catalog FILE ...` with the arguments after its word and returns the
// exit status: 0 every table written; 1 a section's table ended in a math error or a
// floating-point fault (reported with its line; every other table written) or the
// output could not be written; 2 bad options, a catalogue that cannot be read or a bad
// cell of it, and then nothing is written. The file is read here, the tables go to -o
// or the --split directory as the engine makes them, and an interruption is taken up
// between two tables.
int runCatalogCommand(const CommandSpec& command, std::span<const char* const> arguments,
                      OutputDevice& errorOutput);

}  // namespace roofspan
