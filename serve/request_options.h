#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/command_table.h"
#include "engine/option_table.h"

namespace roofspan {

// The command line's arguments for the parameters (--ix=200, --all-rows), the ones that
// name no option of the command, or one that would read or write a file of this
// machine, refused with the line that says so.
struct ApiArguments {
  std::vector<std::string> arguments;
  std::string error;
};
ApiArguments argumentsOf(const CommandSpec& command,
                         const std::vector<std::pair<std::string, std::string>>& parameters);

// The options of the arguments, read as the command line reads them from a UTF-8 one.
ParsedOptions readArguments(const CommandSpec& command, const std::vector<std::string>& arguments);

}  // namespace roofspan
