#pragma once

#include <string>

#include "tables/table_model.h"

namespace roofspan {

// A chart of the table as an SVG document: the criteria as lines over the table's
// sequence, each labelled with its heading, axes with units and ticks, the section in
// the title; Japanese text drawn with Pango. Raises a DrawingFault when the drawing
// module cannot be loaded or no font has Japanese characters.
std::string tableChartSvg(const TableModel& model);

}  // namespace roofspan
