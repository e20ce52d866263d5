#pragma once

#include <string_view>

namespace roofspan {

// The span-based dialogue of main-menu choice 1, until its closing menu is answered with 3.
void SpanTable();

// The banner's credit line, the one banner row whose wording is the program's own.
std::string_view spanBannerCredit();

}  // namespace roofspan
