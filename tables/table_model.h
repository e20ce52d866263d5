#pragma once

#include <string>
#include <vector>

#include "tables/plate_section.h"
#include "tables/row_grid.h"
#include "tables/table_description.h"

namespace roofspan {

// A value as the report's field prints it, without the blanks that justify it
// (".837", "10752"), however wide it is; overflow says the report's own field cannot
// hold it and prints asterisks there instead, or that the value saturated the 32-bit
// integer and is no true value at all.
struct PrintedValue {
  std::string text;
  bool overflow = false;
  bool saturated = false;  // held at the integer's limit: not even text is true
};

// The section as its block prints it: t in fixed 5.2, Ix and Zx in fixed 7.2, and the
// name without its trailing blanks, in UTF-8.
struct SectionText {
  std::string nameUtf8;
  PrintedValue thickness, ix, zx;
};
SectionText sectionText(const PlateSection& section);

// The governing value of a support in one row: the column of the smaller of its pair.
// known is false where both values saturated the integer, so that which is smaller
// cannot be told.
struct GoverningValue {
  std::size_t column = 0;
  bool known = true;
};

// The section's table, computed once: for every row and column the stored value and
// the printed one, each support's governing value, what ended the rows, and the
// section as its block prints it. Every format of the table commands is made from
// this; none computes a row or formats a value of its own.
struct TableModel {
  const TableSpec* table = nullptr;
  PlateSection section;
  TableRun run;
  std::string nameUtf8;  // the name without its trailing blanks, in UTF-8
  PrintedValue thickness, ix, zx;
  RowGrid<TableCell> rows;            // a cell for each of the table's columns
  RowGrid<PrintedValue> printed;      // the same, as printed
  RowGrid<GoverningValue> governing;  // a value for each of the table's supports
  TableRowsEnd end;
};

// What ended the model's rows, in words: "simple-beam load below 50 kg/m²"; with
// --all-rows also where the least load was passed.
std::string stoppedText(const TableModel& model, Language language);

// Computes the table of the section; a math error or floating-point fault of a row
// raises its run-time error, and no model is made. The name is the section's as given
// (of up to 40 characters, UTF-8) where its text field holds less; empty, the field's.
TableModel buildTableModel(const TableSpec& table, const PlateSection& section,
                           const TableRun& run = {}, std::string_view givenName = {});

// The cell as its column's report field prints it.
PrintedValue printedCell(const ColumnSpec& column, const TableCell& cell);

// The governing value of the support among the row's cells.
GoverningValue governingValue(const TableSpec& table, RowCells row, const SupportSpec& support);

// The text the report's field shows: the value, or as many asterisks as the field is
// wide when it cannot hold it.
std::string fieldText(const ColumnSpec& column, const PrintedValue& printed);

// The value of a cell as a number: the column's integer or its stored real.
double cellNumber(const ColumnSpec& column, const TableCell& cell);

}  // namespace roofspan
