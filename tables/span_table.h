#pragma once

#include "tables/table_description.h"

namespace roofspan {

// The span-based table (スパン基準): the allowable loads by span.
extern const TableSpec kSpanTable;

}  // namespace roofspan
