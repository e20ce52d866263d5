#include "serve/request_options.h"

#include "commands/option_values.h"

namespace roofspan {
namespace {

// The options a request may not give: where the output goes and the catalogue's file
// would be this machine's files, and the help is the command line's.
bool forbidden(Option option) {
  return option == Option::Output || option == Option::Split || option == Option::Help;
}

const OptionSpec* parameterOption(const CommandSpec& command, std::string_view name) {
  for (const OptionSpec& spec : optionSpecs()) {
    if (spec.name.substr(2) == name && takesOption(command, spec.option) &&
        !forbidden(spec.option)) {
      return &spec;
    }
  }
  return nullptr;
}

// A flag's value: set as a form's check box sends it (on), or as a URL says it.
std::optional<bool> flagValue(std::string_view value) {
  if (value.empty() || value == "on" || value == "1" || value == "true") return true;
  if (value == "off" || value == "0" || value == "false") return false;
  return std::nullopt;
}

}  // namespace

ApiArguments argumentsOf(const CommandSpec& command,
                         const std::vector<std::pair<std::string, std::string>>& parameters) {
  ApiArguments made;
  for (const auto& [name, value] : parameters) {
    const OptionSpec* spec = parameterOption(command, name);
    if (spec == nullptr) {
      made.error = "unknown parameter '" + name + "'";
      return made;
    }
    if (spec->kind != ValueKind::Flag) {
      made.arguments.push_back(std::string(spec->name) + "=" + value);
      continue;
    }
    const std::optional<bool> on = flagValue(value);
    if (!on) {
      made.error = refusal(spec->name, value, "is not on or off");
      return made;
    }
    if (*on) made.arguments.emplace_back(spec->name);
  }
  return made;
}

ParsedOptions readArguments(const CommandSpec& command, const std::vector<std::string>& arguments) {
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size());
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return parseOptions(command, pointers, Charset::Utf8);
}

}  // namespace roofspan
