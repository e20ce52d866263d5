#pragma once

#include <cstdint>

namespace roofspan {

// The span-based dialogue of main-menu choice 1; stores its closing answer in menuChoice.
void SpanTable(std::int32_t& menuChoice);

}  // namespace roofspan
