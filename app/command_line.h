#pragma once

#include <optional>
#include <string_view>

#include "app/printing.h"
#include "platform/device.h"

namespace roofspan {

// The printing choice of a command line that runs the program: no argument, or one
// printing option (--print-to FILE, --print-to=FILE, --print-raw). Nothing for any
// other command line, which answerArguments answers.
std::optional<PrintingChoice> printingChoice(int argc, const char* const* argv);

// Answers a command line that does not run the program: --help and --version write their
// text to standard output; anything else is one line on standard error naming the
// problem, and a hint. Returns the exit status: 0, 1 when the text could not be written
// (said in one line), or 2 for an argument the program does not take.
int answerArguments(int argc, const char* const* argv, OutputDevice& errorOutput);

}  // namespace roofspan
