#pragma once

#include <string_view>

namespace roofspan {

// The banner's credit line, 36 columns framed by asterisks.
std::string_view loadBannerCredit();

// The load-based dialogue of main-menu choice 2, until its closing menu is answered with 3.
void LoadTable();

}  // namespace roofspan
