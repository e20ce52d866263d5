#pragma once

#include "tables/table_description.h"

namespace roofspan {

// The load-based table (荷重基準): the allowable spans by load.
extern const TableSpec kLoadTable;

}  // namespace roofspan
