#include "tables/span_table.h"

namespace roofspan {

// Placeholder until the span-based dialogue lands: returns to the main menu at once.
void SpanTable(std::int32_t& menuChoice) { menuChoice = 3; }

}  // namespace roofspan
