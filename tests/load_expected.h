#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tables/load_rows.h"
#include "tests/expected_bytes.h"
#include "tests/table_expected.h"

namespace roofspan::testing {

// The load-based dialogue's own texts, in UTF-8 as the user reads them, and the shared
// ones (shared_text).
namespace load_text {
using namespace shared_text;
inline constexpr const char* kBannerRows[7] = {
    "************************************", "*                                  *",
    "* 折板の荷重・スパン表（荷重基準） *", kLoadBannerCredit,
    "*      Ver. 4.13  (H4.08.10.)      *", "*                                  *",
    "************************************"};
inline constexpr const char* kNamePrompt = " 折板の種類 (半角20字): ";
inline constexpr const char* kThicknessPrompt = " 折板の厚さt(mm): ";
inline constexpr const char* kHeadingKind = "      （荷 重 基準）V 4.13  ";
inline constexpr const char* kClosingRows[5] = {
    "*******************************", "*  1･･再計算( Ix, Zx )をする  *",
    "*  2･･つぎの計算をする        *", "*  3･･終　了                  *",
    "*******************************"};
inline constexpr const char* kClosingPrompt = " 番号( 1･･･3 )を選んで下さい。: ";
}  // namespace load_text

// The load table's own texts, in Shift-JIS.
const TableTexts& loadTableTexts();

// The whole dialogue up to its closing answer, in the shared builders' terms.
inline void loadStart(DeviceBytes& console, int wrongChoices = 0) {
  tableStart(console, loadTableTexts(), wrongChoices);
}
inline void loadSectionValues(DeviceBytes& console) {
  tableSectionValues(console, loadTableTexts());
}
inline void loadClosing(DeviceBytes& console, int wrongAnswers = 0) {
  tableClosing(console, loadTableTexts(), wrongAnswers);
}

// The text of one row record without its control character: integer 7 and five fixed 8.3.
std::string loadRowText(const LoadRow& row);

// The report up to its first row: new page, heading, section block and column heads.
void loadReportHead(DeviceBytes& channel, const SectionTexts& section);

// A whole report: its head, then each row with the empty records and page breaks.
void loadReport(DeviceBytes& channel, const SectionTexts& section, std::span<const LoadRow> rows);

// The 76 rows of a table for loads 50 to 800 as the row computation gives them.
std::vector<LoadRow> loadRowsFor(float ix, float zx);

}  // namespace roofspan::testing
