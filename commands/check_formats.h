#pragma once

#include <string>
#include <vector>

#include "commands/format_options.h"
#include "tables/case_check.h"
#include "tables/plate_section.h"

namespace roofspan {

// A case checked: what was asked and what was found.
struct CheckReport {
  const PlateSection& section;
  bool thicknessGiven = false;
  const DesignBasis& basis;
  const CaseQuery& query;
  const CaseCheck& check;
};

// The check of one case, each with every criterion's allowable load and span,
// utilisation and result, and the criterion that governs each support: as text (the
// options' character set, LF line ends), as CSV (RFC 4180, UTF-8, --meta and --bom as
// for a table) or as JSON.
std::string checkText(const CheckReport& report, const FormatOptions& options);

// The lines that state the case (section, basis, span and load) and the verdicts (each
// support's, then the case's where supports were asked for), UTF-8.
std::vector<std::string> checkCaseLines(const CheckReport& report);
std::string checkVerdict(const CheckReport& report);
// Each criterion's row as the text shows it: the support (on its first criterion), the
// criterion's heading (* where it governs), the allowable load and span, σ or δ, its
// limit, the utilisation and OK or NG.
std::vector<std::vector<std::string>> checkRows(const CheckReport& report);
std::string checkCsv(const CheckReport& report, const FormatOptions& options);
std::string checkJson(const CheckReport& report, const FormatOptions& options);

}  // namespace roofspan
