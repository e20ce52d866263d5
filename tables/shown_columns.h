#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "tables/table_description.h"

namespace roofspan {

// Which columns the formats beside the report show: the five criteria and each
// support's governing value (all, the default), the criteria alone, or the sequence with
// the governing values alone, as makers' tables give them.
enum class ColumnSet { All, Criteria, Governing };

// The set's name as --columns takes it; the set of a name, none for another word.
std::string_view columnSetName(ColumnSet set);
std::optional<ColumnSet> columnSetNamed(std::string_view name);

// A column as a format shows it: the sequence or a criterion (a column of the table),
// or a support's governing value (the smaller of its pair), marked with the criterion
// that governs it.
enum class ShownKind { Sequence, Criterion, Governing };
struct ShownColumn {
  ShownKind kind = ShownKind::Sequence;
  std::size_t index = 0;  // the table's column; for a governing value, the support
};

// The columns of the set, in the order every format shows them: the sequence, the
// criteria, then the supports' governing values.
std::vector<ShownColumn> shownColumns(const TableSpec& table, ColumnSet set);

}  // namespace roofspan
