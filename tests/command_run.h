#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/child_process.h"

namespace roofspan::testing {

// Runs `roofspan <arguments>` with no standard input and no descriptor 4, in the locale
// (LC_ALL; LANG and LC_CTYPE unset).
ChildResult runCommand(const std::vector<std::string>& arguments,
                       const std::string& locale = "C.UTF-8");

// Runs the shell command line with no standard input and no descriptor 4.
ChildResult runShell(const std::string& line);

// The parts of text between the separators: n separators give n + 1 parts.
std::vector<std::string> splitOn(std::string_view text, std::string_view separator);

}  // namespace roofspan::testing
