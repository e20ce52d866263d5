#pragma once

#include <string_view>

namespace roofspan {

// The usage text of --help, in English.
std::string_view usageText();

// The version line of --version.
std::string_view versionText();

// Answers a command line that has arguments: --help and --version write their text to
// standard output, anything else the usage to standard error. Returns the exit status
// (0, or 2 for an argument the program does not take).
int answerArguments(int argc, const char* const* argv);

}  // namespace roofspan
