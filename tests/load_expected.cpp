/*
 * Builds the bytes expected of the load table's dialogue and report. The texts are converted once
 * into a TableTexts, rows are formatted into fixed-width fields, and the shared table builders put
 * both on the channel. Rows from loadRowsFor come from computeLoadRow itself, so a report made of
 * them checks the layout and not the spans' values.
 */
#include "tests/load_expected.h"

#include <cmath>
#include <cstdio>

namespace roofspan::testing {
namespace {

// Fixed 8.3 of a span (never negative): the exact value rounded half away from zero to
// three decimals, no zero before the point, asterisks when wider than eight columns.
std::string fixed83(float x) {
  // Such values, infinity among them, are too wide in any case, and leaving here keeps the cast to
  // long long in range.
  if (x >= 1e7f) return std::string(8, '*');
  double scaled = static_cast<double>(x) * 1000.0;  // exact: 24 bits times 1000
  // With no negative values, adding a half and taking the floor rounds halves up: 0.0625 gives
  // 62.5, then 63, and prints as .063 after four blanks.
  auto units = static_cast<long long>(std::floor(scaled + 0.5));
  char decimals[8];
  (void)std::snprintf(decimals, sizeof decimals, "%03lld", units % 1000);  // three digits
  std::string text = units >= 1000 ? std::to_string(units / 1000) : "";
  text += '.';
  text += decimals;
  // Width is judged after rounding: 9999.999 just fills the field, while 10000 makes nine
  // characters and turns to asterisks.
  return text.size() > 8 ? std::string(8, '*') : blanks(8 - text.size()) + text;
}

// Integer 7: right-justified, asterisks when wider.
std::string integer7(std::int32_t v) {
  // The minus sign counts toward the width, so -999999 still fits and -1000000 does not.
  std::string text = std::to_string(v);
  return text.size() > 7 ? std::string(7, '*') : blanks(7 - text.size()) + text;
}

}  // namespace

const TableTexts& loadTableTexts() {
  using namespace load_text;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const TableTexts texts{
      .bannerRows = {sj(kBannerRows[0]), sj(kBannerRows[1]), sj(kBannerRows[2]), sj(kBannerRows[3]),
                     sj(kBannerRows[4]), sj(kBannerRows[5]), sj(kBannerRows[6])},
      .namePrompt = sj(kNamePrompt),
      .thicknessPrompt = sj(kThicknessPrompt),
      .title = sj(kHeadingTitle),
      .kind = sj(kHeadingKind),
      .credit = sj(kHeadingCredit),
      .unit = "Unit: m",
      .columnHeads = {blanks(8) + sj("荷　重") + blanks(6) + sj("単純梁") + blanks(4) +
                          sj("２連続梁") + blanks(4) + sj("曲げ応力") + blanks(4) + sj("片持ち梁") +
                          blanks(4) + sj("同左応力"),
                      blanks(7) + "(kg/m2)" + blanks(5) + "(L/300)" + blanks(5) + "(L/300)" +
                          blanks(2) + "(1400Kg/cm2)" + blanks(3) + "(L/200)" + blanks(2) +
                          "(1400Kg/cm2)"},
      .labels = {sj(kNameLabel), sj(kThicknessLabel), sj(kIxLabel), sj(kZxLabel)},
      .nameGap = 10,
      .closingRows = {sj(kClosingRows[0]), sj(kClosingRows[1]), sj(kClosingRows[2]),
                      sj(kClosingRows[3]), sj(kClosingRows[4])},
      .closingPrompt = sj(kClosingPrompt),
  };
  return texts;
}

// A row is 73 columns wide: 6 blanks, 7 for the load, then five times 4 blanks and 8 for a span.
std::string loadRowText(const LoadRow& row) {
  std::string text = blanks(6) + integer7(row.load);
  for (float span : row.spans) text += blanks(4) + fixed83(span);
  return text;
}

void loadReportHead(DeviceBytes& channel, const SectionTexts& section) {
  tableReportHead(channel, loadTableTexts(), section);
}

void loadReport(DeviceBytes& channel, const SectionTexts& section, std::span<const LoadRow> rows) {
  std::vector<std::string> rowTexts;
  for (const LoadRow& row : rows) rowTexts.push_back(loadRowText(row));
  tableReport(channel, loadTableTexts(), section, rowTexts);
}

std::vector<LoadRow> loadRowsFor(float ix, float zx) {
  std::vector<LoadRow> rows;
  // An integer counter meets 800 exactly, so the last row is included.
  for (int load = 50; load <= 800; load += 10) {
    rows.push_back(computeLoadRow(static_cast<float>(load), ix, zx));
  }
  return rows;
}

}  // namespace roofspan::testing
