#pragma once

#include <optional>
#include <string>

#include "commands/command_options.h"

namespace roofspan {

// The section's report as a PDF document, its pages as printing renders them; nothing
// when no font for the pages is installed, which has then been said on the error output.
std::optional<std::string> reportPdf(const CommandOptions& options);

}  // namespace roofspan
