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

std::string governingHeading(const SupportSpec& support) {
  return std::string(support.head) + " 決定値";
}

std::string governedByHeading(const SupportSpec& support) {
  return std::string(support.head) + " 決定要因";
}

std::string_view criterionKindName(CriterionKind kind) {
  return kind == CriterionKind::Deflection ? "deflection" : "stress";
}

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

std::string tableEndText(TableEnd end, Units units) {
  switch (end) {
    case TableEnd::LeastLoad:
      return "simple-beam load below " + std::to_string(leastLoad(units)) + " " +
             std::string(loadUnit(units));
    case TableEnd::LastSpan:
      return "the last span, 12.00 m";
    case TableEnd::LastLoad:
      break;
  }
  return "the last load, " + std::to_string(loadSequence(units).limit) + " " +
         std::string(loadUnit(units));
}

}  // namespace roofspan
