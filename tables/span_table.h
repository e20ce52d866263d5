#pragma once

#include <cstdint>
#include <string_view>

namespace roofspan {

// The span-based dialogue of main-menu choice 1; stores its closing answer in menuChoice.
void SpanTable(std::int32_t& menuChoice);

// The banner's credit line, the one banner row whose wording is the program's own.
std::string_view spanBannerCredit();

}  // namespace roofspan
