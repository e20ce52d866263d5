#pragma once

#include <string>

#include "commands/check_formats.h"
#include "commands/format_options.h"
#include "commands/roof_formats.h"

namespace roofspan {

// One-page calculation sheets on A4, drawn as the table sheet is (its title block,
// properties and basis, a table under its heads) with the formulas and the verdict
// under the table; raise a DrawingFault when they cannot be drawn.

// The roof: its section, structure, loads, material and limits, then each combination's
// criteria with their coefficients, figures, limits and utilisations.
std::string roofSheetPdf(const RoofReport& report, const FormatOptions& options);

// The case checked: the section, the span and the load, then each support's criteria.
std::string checkSheetPdf(const CheckReport& report, const FormatOptions& options);

}  // namespace roofspan
