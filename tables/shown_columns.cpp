/*
 * Converts column sets to and from their names, and expands a set into the ordered columns to
 * show.
 */
#include "tables/shown_columns.h"

namespace roofspan {
namespace {

// Indexed by ColumnSet's values in both directions, so the order must match the enum's.
constexpr std::string_view kSetNames[] = {"all", "criteria", "governing"};

}  // namespace

std::string_view columnSetName(ColumnSet set) { return kSetNames[static_cast<std::size_t>(set)]; }

std::optional<ColumnSet> columnSetNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kSetNames); ++i) {
    if (kSetNames[i] == name) return static_cast<ColumnSet>(i);
  }
  return std::nullopt;
}

std::vector<ShownColumn> shownColumns(const TableSpec& table, ColumnSet set) {
  std::vector<ShownColumn> shown = {{ShownKind::Sequence, 0}};
  if (set != ColumnSet::Governing) {
    // Starts at 1 because column 0, the sequence, is already in the list.
    for (std::size_t c = 1; c < table.columns.size(); ++c) {
      shown.push_back({ShownKind::Criterion, c});
    }
  }
  // All passes both tests, so it gets criteria and governing values.
  if (set != ColumnSet::Criteria) {
    for (std::size_t s = 0; s < table.supports.size(); ++s) {
      shown.push_back({ShownKind::Governing, s});
    }
  }
  return shown;
}

}  // namespace roofspan
