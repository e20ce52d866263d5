#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_options.h"

namespace roofspan {

// One column of a table as the machine-readable formats describe it.
struct TableColumn {
  std::string_view key;      // stable English key
  std::string_view heading;  // the report's column heading, UTF-8, with its unit
  std::string_view unit;
  bool integer;       // an integer field; otherwise fixed
  std::size_t width;  // the report's field width
  int decimals;       // fixed fields only
};

// Columns of a table in the report's order: the sequence, then the five criteria.
inline constexpr std::size_t kTableColumns = 6;

// The columns of the table.
std::span<const TableColumn, kTableColumns> tableColumns(TableKind table);

// One value of a row: a column's integer or its stored single-precision real.
struct TableCell {
  std::int32_t integer = 0;
  float real = 0.0f;
};

using TableRowCells = std::array<TableCell, kTableColumns>;

// The rows of the section's table, all computed before anything is written: a math
// error or floating-point fault ends the program with its report here.
std::vector<TableRowCells> computeTableRows(TableKind table, const PlateSection& section);

// The cell as the report prints it, without the blanks that justify it (".837",
// "10752"); never asterisks: the field is taken as wide as the value needs.
std::string printedCell(const TableColumn& column, const TableCell& cell);

// A real as a fixed field with the decimals shows it, without the justifying blanks.
std::string printedFixed(float value, int decimals);

// The printed cell as a number a spreadsheet reads: a zero before a bare point
// ("0.837", "-0.01").
std::string numericCell(const TableColumn& column, const TableCell& cell);

// The shortest decimal that reads back as the same single-precision value.
std::string shortestDecimal(float value);

// The cell's value as a number of the chart or the JSON: the integer, or the real.
double cellValue(const TableColumn& column, const TableCell& cell);

// The plate name, t, Ix and Zx of a table's title, UTF-8.
std::string nameUtf8(const PlateSection& section);

}  // namespace roofspan
