#pragma once

#include <span>

#include "tables/table_description.h"

namespace roofspan {

// Runs `roofspan <command> ...` of the table with the arguments after the command's
// name and returns the exit status: 0 written, 1 the output could not be written or a
// math error of the table (its run-time error report written), 2 bad options, 129, 131,
// 132 a floating-point fault.
int runTableCommand(const TableSpec& table, std::span<const char* const> arguments);

// Runs `roofspan check ...` and returns the exit status: 0 written and every criterion
// holds, 3 written and one or more does not, else as a table command.
int runCheckCommand(std::span<const char* const> arguments);

// Both are run through the one place where a command's faults become its messages and
// its status; nothing is written before the whole output exists.

}  // namespace roofspan
