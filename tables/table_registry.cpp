#include "tables/load_table.h"
#include "tables/span_table.h"
#include "tables/table_spec.h"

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

std::string columnHeading(const ColumnSpec& column) {
  return std::string(column.head.utf8) + " " + std::string(column.tag);
}

}  // namespace roofspan
