#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tables/load_rows.h"
#include "tests/table_expected.h"

namespace roofspan::testing {

// The literals of the load-based dialogue and report, in UTF-8 as the user reads them.
namespace load_text {
inline constexpr const char* kBannerStars = "************************************";
inline constexpr const char* kBannerEmpty = "*                                  *";
inline constexpr const char* kBannerTitle = "* 折板の荷重・スパン表（荷重基準） *";
inline constexpr const char* kBannerVersion = "*      Ver. 4.13  (H4.08.10.)      *";
inline constexpr const char* kPrintQuestion = " 計算結果は、印字しますか？";
inline constexpr const char* kPrintPrompt = " 1･･･印字する  2･･･印字しない：";
inline constexpr const char* kNamePrompt = " 折板の種類 (半角20字): ";
inline constexpr const char* kThicknessPrompt = " 折板の厚さt(mm): ";
inline constexpr const char* kIxPrompt = " 断面２次モメント Ix(cm4/m): ";
inline constexpr const char* kZxPrompt = " 断面係数 Zx(cm3/m): ";
inline constexpr const char* kHeadingTitle = "***** 折板の荷重・スパン表 *****";
inline constexpr const char* kHeadingKind = "      （荷 重 基準）V 4.13  ";
inline constexpr const char* kNameLabel = "折板の種類：";
inline constexpr const char* kThicknessLabel = "板    厚：";
inline constexpr const char* kIxLabel = "断面２次モ－メント：";
inline constexpr const char* kZxLabel = "断面係数：　　　　　";
inline constexpr const char* kClosingStars = "*******************************";
inline constexpr const char* kClosingAgain = "*  1･･再計算( Ix, Zx )をする  *";
inline constexpr const char* kClosingNext = "*  2･･つぎの計算をする        *";
inline constexpr const char* kClosingEnd = "*  3･･終　了                  *";
inline constexpr const char* kClosingPrompt = " 番号( 1･･･3 )を選んで下さい。: ";
}  // namespace load_text

// The load table's own texts of its report and closing frame.
const TableTexts& loadTableTexts();

// A plate section as the report shows it: the 20 bytes of the name (Shift-JIS) and the
// texts of t (fixed 5.2), Ix and Zx (fixed 7.2), worked out by hand.
struct ShownSection {
  std::string name;
  std::string thickness;
  std::string ix;
  std::string zx;
};

// The pause's line end, its text and the text's line end.
std::string pauseBytes();

// The stop message as it reaches the console.
std::string stopBytes();

// From the clear screen to the held print prompt: banner, empty record, question, prompt.
std::string loadDialogueStart(bool linePending);

// The empty record, the print question and its held prompt, asked again or first.
std::string printQuestion(bool linePending);

// The prompts of the name, t, Ix and Zx, each after the field input before it.
std::string platePrompts();

// The prompts of t, Ix and Zx alone, as a recalculation asks them.
std::string sectionValuePrompts();

// The new-page record, heading, section block and column heads, as a report begins.
std::string loadReportHead(const ShownSection& section);

// The two records of column heads and the closing empty record, after a pending line.
std::string loadColumnHeads();

// The text of one row record without its control character: integer 7 and five fixed 8.3.
std::string loadRowText(const LoadRow& row);

// A whole report: its head, then each row with the empty records and page breaks.
std::string loadReport(const ShownSection& section, std::span<const LoadRow> rows);

// The closing frame, its closing empty record and the held prompt.
std::string closingMenu(bool linePending);

// The 76 rows of a table for loads 50 to 800 as the row computation gives them.
std::vector<LoadRow> loadRowsFor(float ix, float zx);

}  // namespace roofspan::testing
