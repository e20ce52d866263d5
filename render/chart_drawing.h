#pragma once

#include <optional>
#include <string>

#include "render/drawing_data.h"

namespace roofspan {

// The chart as an SVG document: the five criteria as lines over the table's sequence,
// each labelled with its heading, axes with units and ticks, the section in the title;
// Japanese text drawn with Pango. None without a font that has Japanese characters:
// every label would be boxes. Part of the drawing module.
std::optional<std::string> drawChartSvg(const ChartData& chart);

}  // namespace roofspan
