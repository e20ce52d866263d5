#include "serve/request_options.h"

#include <algorithm>

#include "commands/option_values.h"
#include "platform/message_text.h"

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

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string formDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '+') {
      out.push_back(' ');
    } else if (text[at] == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 &&
               hexValue(text[at + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2])));
      at += 2;
    } else {
      out.push_back(text[at]);
    }
  }
  return out;
}

}  // namespace

// The library's own reading of a query keeps only the last piece between "="s as the
// value and drops a pair given twice, which would answer for options other than the
// URL's: it is read here instead.
std::vector<std::pair<std::string, std::string>> queryParameters(std::string_view target) {
  std::vector<std::pair<std::string, std::string>> parameters;
  const std::size_t mark = target.find('?');
  if (mark == std::string_view::npos) return parameters;
  std::string_view query = target.substr(mark + 1);
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, end);
    query.remove_prefix(std::min(end + 1, query.size()));
    if (pair.empty()) continue;
    const std::size_t equals = std::min(pair.find('='), pair.size());
    parameters.emplace_back(formDecoded(pair.substr(0, equals)),
                            formDecoded(pair.substr(std::min(equals + 1, pair.size()))));
  }
  return parameters;
}

ApiArguments argumentsOf(const CommandSpec& command,
                         const std::vector<std::pair<std::string, std::string>>& parameters) {
  ApiArguments made;
  for (const auto& [name, value] : parameters) {
    const OptionSpec* spec = parameterOption(command, name);
    if (spec == nullptr) {
      made.error = "unknown parameter " + quotedValue(name);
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
