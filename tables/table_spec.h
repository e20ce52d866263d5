#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/plate_section.h"
#include "textio/layout.h"
#include "textio/shift_jis.h"

namespace roofspan {

// The tables the program writes, one TableSpec each in the registry below.
enum class TableKind { Span, Load };

// Columns of a table in the report's order: the sequence, then the five criteria.
inline constexpr std::size_t kTableColumns = 6;

// One column of a table: how the report writes it and how the other formats name it.
struct ColumnSpec {
  std::string_view key;   // stable English key of the machine-readable formats
  TextForms head;         // the first line of the report's column heads
  std::string_view tag;   // the second line: the criterion, or the sequence's unit
  int tagOverhang = 0;    // columns the tag reaches past the end of the head above it
  std::string_view unit;  // the unit of the values
  ElementKind kind = ElementKind::Integer;  // the report's field: Integer or Fixed
  std::size_t width = 0;
  int decimals = 0;
  std::size_t gap = 0;  // blanks before the field in a row record
};

// One value of a row: the integer or the stored single-precision real, as its column's
// kind says.
struct TableCell {
  std::int32_t integer = 0;
  float real = 0.0f;
};

using TableRow = std::array<TableCell, kTableColumns>;

// Receives each row of a table right after it is computed.
class TableRowSink {
 public:
  // Takes the row, with anything that follows it (a blank line, a page break).
  virtual void row(const TableRow& row) = 0;

 protected:
  ~TableRowSink() = default;
};

// The dialogue's texts and its report's layouts (tables/table_dialogue.h).
struct TableDialogue;

// How a chart shows the table: the sequence across, the five criteria as lines.
struct ChartSpec {
  std::string_view sequenceName;  // UTF-8, followed by the unit of column 0
  std::string_view valueName;     // UTF-8, followed by the unit of the criteria
  double sequenceLow = 0;         // the axis of a table without rows
  double sequenceHigh = 0;
  bool logarithmicValues = false;  // the values span orders of magnitude
};

// One table, described once: its names, its columns, its rows, its dialogue and its
// chart. Every output of the table (the dialogue's report, the command's formats, the
// chart, the help) is made from this.
struct TableSpec {
  TableKind kind = TableKind::Span;
  std::string_view command;      // the word of `roofspan span`
  std::string_view title;        // UTF-8: 折板の荷重・スパン表（スパン基準）
  std::string_view summary;      // a line of the program's help
  std::string_view description;  // the paragraph of the command's help
  std::span<const ColumnSpec, kTableColumns> columns;
  // Computes the section's rows in order, handing each to the sink as it is made; a
  // math error or floating-point fault raises its run-time error.
  void (*runRows)(const PlateSection& section, TableRowSink& sink) = nullptr;
  const TableDialogue* dialogue = nullptr;
  ChartSpec chart;
};

// Every table, in the order the help lists them.
std::span<const TableSpec* const> tableSpecs();

// The table of the kind.
const TableSpec& tableSpec(TableKind kind);

// The table whose command word is command; nullptr for none.
const TableSpec* findTable(std::string_view command);

// The column's heading with its tag, UTF-8, as the formats beside the report show it:
// "単純梁 (L/300)".
std::string columnHeading(const ColumnSpec& column);

}  // namespace roofspan
