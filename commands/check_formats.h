#pragma once

#include <optional>
#include <string>

#include "commands/command_options.h"
#include "tables/case_check.h"

namespace roofspan {

// The check of one case in the options' format: text (the locale's character set, LF
// line ends), csv (RFC 4180, UTF-8, --meta and --bom as for a table) or json; each
// with every criterion's allowable load and span, utilisation and result, and the
// criterion that governs each support.
std::string checkOutput(const CommandOptions& options, const CaseCheck& check,
                        Charset charset);

}  // namespace roofspan
