#pragma once

#include <string>

#include "engine/command_table.h"

namespace roofspan {

// The text of `roofspan <command> --help`: its usage and what it does, then each option
// it takes as the option table describes it, with the formats it writes.
std::string commandHelp(const CommandSpec& command);

}  // namespace roofspan
