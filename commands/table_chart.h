#pragma once

#include <optional>
#include <string>

#include "commands/command_options.h"

namespace roofspan {

// A chart of the section's table as an SVG document: the five criteria as lines over
// the table's sequence, each labelled with its heading, axes with units and ticks,
// the section in the title; Japanese text drawn with Pango. Nothing when the drawing
// module cannot be loaded, after one line on the error output that says why.
std::optional<std::string> tableChartSvg(const CommandOptions& options);

}  // namespace roofspan
