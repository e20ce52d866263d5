#pragma once

#include <string>

#include "commands/format_options.h"
#include "render/drawing_data.h"
#include "tables/table_model.h"

namespace roofspan {

// A chart of the table as an SVG document: the criteria as lines over the table's
// sequence, each labelled with its heading, axes with units and ticks, the section in
// the title; Japanese text drawn with Pango. Raises a DrawingFault when the drawing
// module cannot be loaded or no font has Japanese characters.
std::string tableChartSvg(const TableModel& model, const FormatOptions& options);

// The chart's texts and values, in the units of the table's columns and the options'
// language: the criteria as thin lines and the governing values as bold ones, as the
// options' set shows them.
ChartData chartData(const TableModel& model, const FormatOptions& options);

}  // namespace roofspan
