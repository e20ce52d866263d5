#pragma once

#include <optional>
#include <string>

#include "platform/device.h"
#include "tables/table_model.h"

namespace roofspan {

// The table's report as a PDF document, its pages as printing renders them; nothing
// when the pages cannot be drawn, which has then been said on the error output.
std::optional<std::string> reportPdf(const TableModel& model, OutputDevice& errorOutput);

}  // namespace roofspan
