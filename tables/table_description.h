#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/design_basis.h"
#include "tables/language.h"
#include "tables/plate_section.h"
#include "tables/row_range.h"
#include "textio/layout.h"
#include "textio/shift_jis.h"

namespace roofspan {

// The tables the program writes, one TableSpec each in the registry below.
enum class TableKind { Span, Load };

// What a column's values are: their unit follows from it and the table's units.
enum class Quantity { Span, Load };

// The limit of the basis a column's tag names: "(L/300)", "(1400Kg/cm2)".
enum class ColumnLimit { None, Deflection, CantileverDeflection, Stress };

// One column of a table: how the report writes it and how the other formats name it.
struct ColumnSpec {
  std::string_view key;  // stable English key of the machine-readable formats
  Words name;            // in the formats beside the report: 単純梁, simple beam
  Words sheetName;       // as narrow as a sheet's column: 単純梁, two-span
  TextForms head;        // the first line of the report's column heads
  std::string_view tag;  // the second line: the criterion, or the sequence's unit
  int tagOverhang = 0;   // columns the tag reaches past the end of the head above it
  Quantity quantity = Quantity::Load;
  ColumnLimit limit = ColumnLimit::None;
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

// One row's cells, a cell for each of its table's columns, in their order.
using RowCells = std::span<const TableCell>;

// A row of a table kept on its own: a case's row at one value of the sequence.
using TableRow = std::vector<TableCell>;

// Receives each row of a table right after it is computed.
class TableRowSink {
 public:
  // Takes the row, with anything that follows it (a blank line, a page break).
  virtual void row(RowCells row) = 0;

 protected:
  ~TableRowSink() = default;
};

// The dialogue's texts and its report's layouts (tables/table_dialogue.h).
struct TableDialogue;

// What a criterion limits: the deflection, or the bending stress.
enum class CriterionKind { Deflection, Stress };

// One criterion a support holds by: its column of the table, and what it limits.
struct SupportCriterion {
  std::size_t column = 0;
  CriterionKind kind = CriterionKind::Deflection;
};

// A support condition and the criteria that hold for it: the smallest of their values
// (load or span) governs; on a tie, the one listed first.
struct SupportSpec {
  std::string_view key;   // "simple", "continuous", "cantilever"
  std::string_view head;  // UTF-8: the head of the support's first criterion
  Words name;             // in the formats beside the report: 単純梁, simple beam
  Words sheetName;        // as narrow as a sheet's column
  std::span<const SupportCriterion> criteria;
};

// How a table is computed: on a basis, whether the span table goes on past its stop
// rule to its last span, and the user's rows of each table in place of its own
// sequence (--spans, --loads), each taken by its own table only.
struct TableRun {
  DesignBasis basis;
  bool allRows = false;
  std::optional<RowRange> spans;  // in cm
  std::optional<RowRange> loads;  // whole loads in the basis's units
};

// The rows a user may ask for in place of a table's sequence, and their limits: the
// option, where the run keeps them, the decimals of a value as given (2: metres to the
// centimetre), the least and most value in those steps, and what the values are.
struct RangeSpec {
  std::string_view option;                   // "--spans"
  std::optional<RowRange> TableRun::*given;  // &TableRun::spans
  int decimals = 0;
  std::int32_t least = 1;
  std::int32_t most = 1;
  Quantity quantity = Quantity::Span;
};

// What ended a table's rows.
enum class TableEnd {
  LeastLoad,  // the span table's simple-beam load fell below its least load
  LastSpan,   // the span table's 12.00 m
  LastLoad,   // the load table's 800 kg/m2 (8000 N/m2)
};

// How a table's rows ended, and how many of them its stop rule keeps: all, unless the
// span table went past its least load with --all-rows.
struct TableRowsEnd {
  TableEnd end = TableEnd::LastSpan;
  std::size_t ruleRows = 0;
};

// How a chart shows the table: the sequence across, the five criteria as lines.
struct ChartSpec {
  Words sequenceName;      // followed by the unit of column 0
  Words valueName;         // followed by the unit of the criteria
  double sequenceLow = 0;  // the axis of a table without rows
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
  Words name;                    // the title in the formats beside the report
  std::string_view summary;      // a line of the program's help
  std::string_view description;  // the paragraph of the command's help
  std::span<const ColumnSpec> columns;  // the sequence first, then the criteria
  std::span<const SupportSpec> supports;
  std::size_t mostRows = 0;  // the most rows its own sequence has: a model has room at once
  RangeSpec range;           // the rows a user may ask for instead
  // Computes the section's rows in order, handing each to the sink as it is made, and
  // says what ended them; a math error or floating-point fault raises its run-time
  // error.
  TableRowsEnd (*runRows)(const PlateSection& section, const TableRun& run,
                          TableRowSink& sink) = nullptr;
  // The one row at a value of the sequence (a span in m, a load in the basis's units),
  // as the table computes its rows: a cell for each column.
  TableRow (*rowAt)(const PlateSection& section, const DesignBasis& basis, float value) = nullptr;
  // What the table's rows are, in words: "spans from 1.00 m by 0.10 m ...".
  std::string (*rowRule)(const TableRun& run, Language language) = nullptr;
  // The help's lines of --all-rows, for a table whose rows can end before the last of
  // its sequence; none for one that always runs to it, which does not take the option.
  std::span<const std::string_view> allRowsHelp;
  const TableDialogue* dialogue = nullptr;
  ChartSpec chart;
};

// Every table, in the order the help lists them.
std::span<const TableSpec* const> tableSpecs();

// The table of the kind.
const TableSpec& tableSpec(TableKind kind);

// The table whose command word is command; nullptr for none.
const TableSpec* findTable(std::string_view command);

// The column's tag on the basis: the report's own tag on today's basis ("(L/300)",
// "(1400Kg/cm2)", "(kg/m2)"), else the basis's limit and units ("(L/250)",
// "(137.29N/mm2)", "(N/m2)").
std::string columnTag(const ColumnSpec& column, const DesignBasis& basis);

// The column's heading with its tag, UTF-8, as the formats beside the report show it:
// "単純梁 (L/300)".
std::string columnHeading(const ColumnSpec& column, const DesignBasis& basis);

// The unit of the column's values in the units: "m", "kg/m2", "N/m2".
std::string_view columnUnit(const ColumnSpec& column, Units units);

// What a criterion limits, as the machine-readable formats name it: "deflection",
// "stress".
std::string_view criterionKindName(CriterionKind kind);

// Which criterion of the support a column is: "deflection" or "stress".
std::string_view criterionKind(const SupportSpec& support, std::size_t column);

// The column of the table whose key is key; none when it has no such column.
std::optional<std::size_t> columnOfKey(const TableSpec& table, std::string_view key);

// What ended the table, in words: "simple-beam load below 50 kg/m²", "the last span,
// 6.00 m" (the last of the user's rows, where the table has them).
std::string tableEndText(const TableSpec& table, TableEnd end, const TableRun& run,
                         Language language);

// The user's rows of the table in the run; none for its own sequence.
const std::optional<RowRange>& userRows(const TableSpec& table, const TableRun& run);

// The most rows a model of the table in the run can have.
std::size_t mostRowsOf(const TableSpec& table, const TableRun& run);

}  // namespace roofspan
