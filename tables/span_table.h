#pragma once

#include <string_view>

#include "tables/plate_section.h"
#include "textio/output_unit.h"

namespace roofspan {

// The span-based dialogue of main-menu choice 1, until its closing menu is answered with 3.
void SpanTable();

// The banner's credit line, the one banner row whose wording is the program's own.
std::string_view spanBannerCredit();

// The report the dialogue writes for the section, to the channel as to the printer:
// from its new-page record to its last row, whose line end stays owed.
void writeSpanReport(const PlateSection& section, OutputUnit& channel);

}  // namespace roofspan
