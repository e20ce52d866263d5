#pragma once

#include <optional>
#include <string>

#include "platform/device.h"
#include "tables/table_model.h"

namespace roofspan {

// A chart of the table as an SVG document: the five criteria as lines over the table's
// sequence, each labelled with its heading, axes with units and ticks, the section in
// the title; Japanese text drawn with Pango. Nothing when the drawing module cannot be
// loaded, after one line on the error output that says why.
std::optional<std::string> tableChartSvg(const TableModel& model, OutputDevice& errorOutput);

}  // namespace roofspan
