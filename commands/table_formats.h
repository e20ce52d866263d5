#pragma once

#include <string>
#include <vector>

#include "commands/format_options.h"
#include "tables/table_model.h"

namespace roofspan {

// The table as CSV (RFC 4180: CR LF line ends, fields quoted where needed), UTF-8: one
// header row of the columns' headings with their units, then the rows as numbers, the
// columns of the options' set (the criteria, each support's governing value and, after
// those, the criterion that governs each); a value the report cannot print is an empty
// cell. bom puts the UTF-8 byte-order mark first; meta puts the section, the basis and
// what ended the rows before the header, as key,value rows and an empty row.
std::string tableCsv(const TableModel& model, const FormatOptions& options);

// The CSV's header row of the table on the basis.
std::vector<std::string> csvHeader(const TableSpec& table, const DesignBasis& basis,
                                   const FormatOptions& options);

// The table's rows as CSV rows, each after the leading fields given and before the
// trailing text (the empty cells of a catalogue's other tables).
void appendCsvRows(std::string& csv, const TableModel& model, const FormatOptions& options,
                   const std::vector<std::string>& leading = {}, std::string_view trailing = {});

// The table as one JSON object: table kind, section, basis, what ended the rows,
// columns, supports and rows, each cell with its printed text and its stored value, each
// row with its governing values.
std::string tableJson(const TableModel& model, const FormatOptions& options);

}  // namespace roofspan
