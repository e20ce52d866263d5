#pragma once

#include <cstdint>

namespace roofspan {

// The load-based dialogue of main-menu choice 2; stores its closing answer in menuChoice.
void LoadTable(std::int32_t& menuChoice);

}  // namespace roofspan
