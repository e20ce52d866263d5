#pragma once

#include <string_view>

#include "tables/plate_section.h"
#include "textio/output_unit.h"

namespace roofspan {

// The banner's credit line, 36 columns framed by asterisks.
std::string_view loadBannerCredit();

// The load-based dialogue of main-menu choice 2, until its closing menu is answered with 3.
void LoadTable();

// The report the dialogue writes for the section, to the channel as to the printer:
// from its new-page record to its last row, whose line end stays owed.
void writeLoadReport(const PlateSection& section, OutputUnit& channel);

}  // namespace roofspan
