#pragma once

#include <cstdint>
#include <string_view>

namespace roofspan {

// The banner's credit line, 36 columns framed by asterisks.
std::string_view loadBannerCredit();

// The load-based dialogue of main-menu choice 2; stores its closing answer in menuChoice.
void LoadTable(std::int32_t& menuChoice);

}  // namespace roofspan
