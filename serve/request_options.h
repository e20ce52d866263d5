#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/command_table.h"
#include "engine/option_table.h"

namespace roofspan {

// The parameters of the request target's query (after its "?"), in their order and each
// as often as given: pairs separated by "&", a name and, after its first "=", the value
// ("a=b=c" is a of "b=c"), "%XX" a byte and "+" a space, as a form sends them.
std::vector<std::pair<std::string, std::string>> queryParameters(std::string_view target);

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
