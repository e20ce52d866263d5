#pragma once

#include <string>
#include <vector>

#include "commands/format_options.h"
#include "roof/roof_check.h"
#include "tables/plate_section.h"

namespace roofspan {

// A roof checked: what was asked and what was found.
struct RoofReport {
  const PlateSection& section;
  bool thicknessGiven = false;
  const RoofCase& roof;
  const RoofCheck& check;
};

// What the outputs say of one criterion, the same words in every format (UTF-8).
struct RoofCriterionText {
  std::string key;      // "stress", "deflection", "fastener"
  std::string item;     // 曲げ応力 σ（正曲げ）, たわみ δ（スパン）, 留め具 支点A
  std::string formula;  // M = 0.1250 wL^2 = 2.25 kg・m/m, δ = 0.01302 wL^4/EI ↓
  std::string value;    // 112.5 kg/cm2
  std::string limit;    // 1400.0 kg/cm2, 10.00 mm (L/300)
  std::string valueNumber, limitNumber, unit;  // the figures alone, for CSV and JSON
  std::string utilisation;                     // 0.804
  std::string result;                          // OK, NG
};

// The criteria's texts of a combination that was checked, and the lines before the
// table that state the case: the section, the structure, the loads, the material, the
// limits (UTF-8, in order).
std::vector<RoofCriterionText> roofCriterionTexts(const RoofReport& report,
                                                  const CombinationResult& result);
struct RoofCaseTexts {
  std::string section, structure, loads, material, limits, fasteners;
};
RoofCaseTexts roofCaseTexts(const RoofReport& report);
std::vector<std::string> roofCaseLines(const RoofReport& report);
// The verdict: "判定: OK（決定 短期(暴風) G+P+W、検定比 0.812）".
std::string roofVerdict(const RoofReport& report);
// The skipped combination's line: "省略: --snow の指定なし".
std::string skippedText(const CombinationResult& result);
// A number to the decimals, never "-0".
std::string fixedNumber(double value, int decimals);

// The roof checked, combination by combination: as text (the options' character set,
// LF line ends), as CSV (RFC 4180, UTF-8, --bom) or as JSON.
std::string roofText(const RoofReport& report, const FormatOptions& options);
std::string roofCsv(const RoofReport& report, const FormatOptions& options);
std::string roofJson(const RoofReport& report, const FormatOptions& options);

}  // namespace roofspan
