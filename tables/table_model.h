#pragma once

#include <array>
#include <string>
#include <vector>

#include "tables/plate_section.h"
#include "tables/table_spec.h"

namespace roofspan {

// A value as the report's field prints it, without the blanks that justify it
// (".837", "10752"), however wide it is; overflow says the report's own field cannot
// hold it and prints asterisks there instead.
struct PrintedValue {
  std::string text;
  bool overflow = false;
};

// The section's table, computed once: for every row and column the stored value and
// the printed one, and the section as its block prints it. Every format of the table
// commands is made from this; none computes a row or formats a value of its own.
struct TableModel {
  const TableSpec* table = nullptr;
  PlateSection section;
  std::string nameUtf8;  // the name without its trailing blanks, in UTF-8
  PrintedValue thickness, ix, zx;
  std::vector<TableRow> rows;
  std::vector<std::array<PrintedValue, kTableColumns>> printed;  // row by row
};

// Computes the table of the section; a math error or floating-point fault of a row
// raises its run-time error, and no model is made.
TableModel buildTableModel(const TableSpec& table, const PlateSection& section);

// The value of a cell as a number: the column's integer or its stored real.
double cellNumber(const ColumnSpec& column, const TableCell& cell);

}  // namespace roofspan
