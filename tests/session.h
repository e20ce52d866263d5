#pragma once

#include <string>

#include "platform/child_process.h"

namespace roofspan::testing {

// Runs the built program with the typed lines as its standard input from a file and
// descriptor 4 on a capture file.
ChildResult runProgram(const std::string& input);

// Runs the built program as the options say; argv is filled in when empty.
ChildResult runProgram(ChildOptions options);

}  // namespace roofspan::testing
