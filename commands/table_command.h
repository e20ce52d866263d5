#pragma once

#include <span>

#include "tables/table_spec.h"

namespace roofspan {

// Runs `roofspan <command> ...` of the table with the arguments after the command's
// name and returns the exit status: 0 written, 1 the output could not be written or a
// math error of the table (its run-time error report written), 2 bad options, 129, 131,
// 132 a floating-point fault. The one place where the command's faults become its
// messages and its status; nothing is written before the whole output exists.
int runTableCommand(const TableSpec& table, std::span<const char* const> arguments);

}  // namespace roofspan
