#pragma once

#include <nlohmann/json.hpp>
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

// The version of the JSON documents' terms, the first member of each: raised when a
// key is taken away or comes to mean something else.
inline constexpr int kJsonSchema = 1;

// The table as one JSON object: the schema, table kind, title, language, column set,
// section, basis, what ended the rows, columns, supports and rows, each cell of the
// options' set with its printed text and its stored value, each row with its governing
// values.
std::string tableJson(const TableModel& model, const FormatOptions& options);

// Parts of it: the columns of the options' set (key, heading, unit) and its supports
// (key, heading, unit, the keys of their criteria) on the basis; the cell of row r and
// column c ({"printed": ".966", "stored": 0.9660918}, or null and overflow); support s's
// governing value of row r.
nlohmann::ordered_json columnsJson(const TableSpec& table, const DesignBasis& basis,
                                   const FormatOptions& options);
nlohmann::ordered_json supportsJson(const TableSpec& table, const DesignBasis& basis,
                                    const FormatOptions& options);
nlohmann::ordered_json cellJson(const TableModel& model, std::size_t r, std::size_t c);
nlohmann::ordered_json governingJson(const TableModel& model, std::size_t r, std::size_t s);

}  // namespace roofspan
