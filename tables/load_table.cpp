#include "tables/load_table.h"

namespace roofspan {

// Placeholder until the load-based dialogue lands: returns to the main menu at once.
void LoadTable(std::int32_t& menuChoice) { menuChoice = 3; }

}  // namespace roofspan
