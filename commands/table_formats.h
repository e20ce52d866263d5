#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_model.h"

namespace roofspan {

// The table as CSV (RFC 4180: CR LF line ends, fields quoted where needed), UTF-8, one
// header row of the report's column headings, then the rows as numbers; bom puts the
// UTF-8 byte-order mark first.
std::string tableCsv(const TableModel& model, bool bom);

// The headings of the table's CSV columns, as its header row names them.
std::vector<std::string> csvHeadings(const TableSpec& table);

// One CSV record of the fields, with its line end.
void appendCsvRecord(std::string& csv, std::span<const std::string> fields);

// The table's rows as CSV records, each after the leading fields given.
void appendCsvRows(std::string& csv, const TableModel& model,
                   std::span<const std::string> leading = {});

// The printed value as a number is written outside the report: a zero before a bare
// point ("0.837", "-0.01").
std::string numberText(const PrintedValue& printed);

// The shortest decimal that reads back as the same single-precision value: the stored
// value as the machine-readable formats give it.
std::string shortestDecimal(float value);

// The table as one JSON object: table kind, section, columns and rows, each cell with
// its printed text and its stored value.
std::string tableJson(const TableModel& model);

}  // namespace roofspan
