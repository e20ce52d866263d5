#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/command_messages.h"
#include "commands/command_options.h"
#include "platform/device.h"
#include "render/renderers.h"
#include "tables/table_model.h"

namespace roofspan {

// The table sheet of the model: the title block with the section and the title's
// texts (the date today's when none is given), the section's properties with units,
// the design basis, and the table under its column heads, every value as the report
// prints it. No outline entry: a catalogue adds its own.
SheetData tableSheet(const TableModel& model, const SheetTitle& title);

// Today in the local time zone, as a title block's date: 2024-05-01.
std::string todaysDate();

// A document of table sheets written to out through the drawing module; nullptr after
// one line that says what is missing (the module, or a font for Japanese).
std::unique_ptr<SheetDocument> openSheetDocument(OutputDevice& out, CommandMessages& messages);

// The model's table sheet as a PDF document; nothing when it cannot be drawn, which
// has then been said.
std::optional<std::string> tableSheetPdf(const TableModel& model, const SheetTitle& title,
                                         CommandMessages& messages);

}  // namespace roofspan
