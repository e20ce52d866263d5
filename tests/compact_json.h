#pragma once

#include <nlohmann/json.hpp>

namespace roofspan::testing {

// A catalogue's compact JSON read back into the table commands' objects, one a table
// in order, by the rules the README gives a reader of it: the section's units and the
// basis from the head, the rows' rule, columns and supports from the table's layout,
// and each row array's members by the layout's "row": a bare number is the stored
// value, printed as it reads rounded half away from zero to the column's decimals with
// no zero before the point; a governing criterion's key is that column's cell, by the
// support's criterion it is. Objects stand as they are.
nlohmann::json expandedCatalogTables(const nlohmann::json& catalog);

}  // namespace roofspan::testing
