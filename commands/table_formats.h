#pragma once

#include <string>

#include "tables/table_model.h"

namespace roofspan {

// The table as CSV (RFC 4180: CR LF line ends, fields quoted where needed), UTF-8, one
// header row of the report's column headings, then the rows as numbers; bom puts the
// UTF-8 byte-order mark first.
std::string tableCsv(const TableModel& model, bool bom);

// The table as one JSON object: table kind, section, columns and rows, each cell with
// its printed text and its stored value.
std::string tableJson(const TableModel& model);

}  // namespace roofspan
