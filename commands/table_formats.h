#pragma once

#include <string>

#include "commands/command_options.h"

namespace roofspan {

// The section's table as CSV (RFC 4180: CR LF line ends, fields quoted where needed),
// UTF-8, one header row of the report's column headings, then the rows as numbers.
std::string tableCsv(const CommandOptions& options);

// The section's table as one JSON object: table kind, section, columns and rows, each
// cell with its printed text and its stored value.
std::string tableJson(const CommandOptions& options);

}  // namespace roofspan
