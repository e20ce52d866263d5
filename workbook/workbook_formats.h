#pragma once

#include <memory>
#include <string>

#include "commands/catalog_writers.h"
#include "commands/format_options.h"
#include "tables/table_model.h"

namespace roofspan {

// The model's table as an XLSX workbook of one worksheet; raises a DrawingFault when
// the drawing module, which writes it, cannot be loaded or the workbook cannot be made.
std::string tableXlsx(const TableModel& model, const FormatOptions& options);

// A workbook of a catalogue: a contents sheet listing each table with a link to its
// worksheet, then a worksheet per section and table, written to out when finished.
std::unique_ptr<CatalogWriter> catalogXlsx(OutputDevice& out, const CatalogPlan& plan);

}  // namespace roofspan
