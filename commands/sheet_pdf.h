#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/format_options.h"
#include "platform/device.h"
#include "render/renderers.h"
#include "tables/table_model.h"

namespace roofspan {

// The table sheet of the model: the title block with the section and the title's
// texts (the date today's when none is given), the section's properties with units,
// the design basis, and the table under its column heads, every value as the report
// prints it. No outline entry: a catalogue adds its own.
SheetData tableSheet(const TableModel& model, const FormatOptions& options);

// The pages the model's table sheet takes, as the module lays them out.
std::size_t tableSheetPages(const TableModel& model, const FormatOptions& options);

// A document of table sheets written to out through the drawing module; raises the
// DrawingFault that says what is missing (the module, or a font for Japanese).
std::unique_ptr<SheetDocument> openSheetDocument(OutputDevice& out,
                                                 const DocumentProperties& properties);
// Table sheets each a document of its own, to the next file of files; raises as above.
std::unique_ptr<SheetDocument> openSheetFiles(OutputSequence& files);

// The model's table sheet as a PDF document; raises a DrawingFault when it cannot be
// drawn.
std::string tableSheetPdf(const TableModel& model, const FormatOptions& options);

// A document of the one sheet with those properties (its title the sheet's title and
// section where they give none); raises as above.
std::string sheetPdf(const SheetData& sheet, const DocumentProperties& properties = {});

// The title block's fields in the language: the section's name, the project and the
// engineer where given, and the date (today's when none is given).
std::vector<std::pair<std::string, std::string>> titleFields(const std::string& name,
                                                             const SheetTitle& title,
                                                             Language language = Language::Ja);

// The text with the power of a unit written as a superscript: "kg/m2" is "kg/m²",
// "(1400Kg/cm2)" is "(1400Kg/cm²)"; L/300 stays as it is.
std::string withSuperscripts(std::string_view text);

// A positive number as mantissa × 10 to a power: 2100000 is "2.1×10⁶".
std::string scientific(double value);

}  // namespace roofspan
