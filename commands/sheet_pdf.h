#pragma once

#include <memory>
#include <string>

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

// A document of table sheets written to out through the drawing module; raises the
// DrawingFault that says what is missing (the module, or a font for Japanese).
std::unique_ptr<SheetDocument> openSheetDocument(OutputDevice& out);
// Table sheets each a document of its own, to the next file of files; raises as above.
std::unique_ptr<SheetDocument> openSheetFiles(OutputSequence& files);

// The model's table sheet as a PDF document; raises a DrawingFault when it cannot be
// drawn.
std::string tableSheetPdf(const TableModel& model, const FormatOptions& options);

}  // namespace roofspan
