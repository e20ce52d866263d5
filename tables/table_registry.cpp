/*
 * Keeps the program's table descriptions in one constant list and turns a description, together
 * with a run's basis, row range and language, into lookups and wording. A caller gets a table by
 * kind or command word, then passes it back with one of its columns or the run to get headings,
 * units, row bounds and the text for what ended the rows. A heading is built from its tag, and a
 * tag without a limit from the unit, so a change of basis or units reaches all three. Nothing here
 * keeps state between calls.
 */
#include "tables/load_rows.h"
#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tables/table_description.h"

namespace roofspan {
namespace {

// The registry: each table once.
constexpr const TableSpec* kTables[] = {&kSpanTable, &kLoadTable};

}  // namespace

std::span<const TableSpec* const> tableSpecs() { return kTables; }

const TableSpec& tableSpec(TableKind kind) {
  switch (kind) {
    case TableKind::Span:
      return kSpanTable;
    case TableKind::Load:
      return kLoadTable;
  }
  return kSpanTable;  // not reached: every kind has its case
}

const TableSpec* findTable(std::string_view command) {
  for (const TableSpec* table : kTables) {
    if (table->command == command) return table;
  }
  return nullptr;
}

// A tag states the basis of the run, not a fixed text: a deflection limit of 250 gives "(L/250)".
// A column without a limit, such as the sequence, falls out of the switch and gets its unit.
std::string columnTag(const ColumnSpec& column, const DesignBasis& basis) {
  switch (column.limit) {
    case ColumnLimit::Deflection:
      return "(L/" + std::to_string(basis.deflection) + ")";
    case ColumnLimit::CantileverDeflection:
      return "(L/" + std::to_string(basis.cantileverDeflection) + ")";
    case ColumnLimit::Stress:
      // The report writes the unit "Kg/cm2"; SI has no such spelling to keep.
      return "(" + basisNumber(shownStress(basis)) +
             (basis.units == Units::Kgf ? "Kg/cm2" : "N/mm2") + ")";
    case ColumnLimit::None:
      break;
  }
  return "(" + std::string(columnUnit(column, basis.units)) + ")";
}

std::string columnHeading(const ColumnSpec& column, const DesignBasis& basis) {
  return std::string(column.head.utf8) + " " + columnTag(column, basis);
}

std::string_view columnUnit(const ColumnSpec& column, Units units) {
  return column.quantity == Quantity::Span ? "m" : loadUnit(units);
}

std::string_view criterionKindName(CriterionKind kind) {
  return kind == CriterionKind::Deflection ? "deflection" : "stress";
}

// Empty where the support has no criterion in that column, so a caller can ask about any column.
std::string_view criterionKind(const SupportSpec& support, std::size_t column) {
  for (const SupportCriterion& criterion : support.criteria) {
    if (criterion.column == column) return criterionKindName(criterion.kind);
  }
  return {};
}

std::optional<std::size_t> columnOfKey(const TableSpec& table, std::string_view key) {
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (table.columns[c].key == key) return c;
  }
  return std::nullopt;
}

// The table's description holds a pointer to the member of TableRun with its range. The result
// refers into run, which must outlive it.
const std::optional<RowRange>& userRows(const TableSpec& table, const TableRun& run) {
  return run.*table.range.given;
}

std::size_t mostRowsOf(const TableSpec& table, const TableRun& run) {
  const std::optional<RowRange>& rows = userRows(table, run);
  return rows ? rows->count() : table.mostRows;
}

std::string tableEndText(const TableSpec& table, TableEnd end, const TableRun& run,
                         Language language) {
  const Units units = run.basis.units;
  const std::string unit(loadUnitSign(units));
  const bool en = language == Language::En;
  const std::optional<RowRange>& rows = userRows(table, run);
  switch (end) {
    case TableEnd::LeastLoad: {
      const std::string least = std::to_string(leastLoad(units)) + " " + unit;
      return en ? "simple-beam load below " + least : "単純梁の荷重が " + least + " 未満";
    }
    case TableEnd::LastSpan: {
      // Spans count in hundredths of a metre, so without a range of the user's 1200 is the 12.00 m
      // that ends the full table.
      const std::string last = rangeValueText(rows ? rows->last : 1200, 2) + " m";
      return en ? "the last span, " + last : "最終スパン " + last;
    }
    case TableEnd::LastLoad:
      break;
  }
  // Reached for LastLoad alone, as the other ends return inside the switch.
  const std::string last =
      std::to_string(rows ? rows->last : loadSequence(units).limit) + " " + unit;
  return en ? "the last load, " + last : "最終荷重 " + last;
}

}  // namespace roofspan
