#pragma once

#include <string>

#include "tables/table_model.h"

namespace roofspan {

// The table's report as a PDF document, its pages as printing renders them; raises the
// DrawingFault of the printer's own line ("PRN: ...") when the pages cannot be drawn.
std::string reportPdf(const TableModel& model);

}  // namespace roofspan
