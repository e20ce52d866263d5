#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/expected_bytes.h"
#include "tests/table_expected.h"

namespace roofspan::testing {

// A section as typed and as the section block shows it.
struct SectionView {
  std::string name;  // as typed; shown in 20 columns, blank-filled
  std::string t;     // field texts of t (fixed 5.2), Ix and Zx (fixed 7.2)
  std::string ix;
  std::string zx;
  double ixValue;  // for the rows
  double zxValue;
};

// The five loads of a span, worked out on their own from the table's formulas in
// double precision, with the single-precision stores of the cube and of each load.
std::array<std::int32_t, 5> referenceLoads(int spanCm, double ix, double zx);

// The text of one row record, after its control character.
std::string rowText(int spanCm, const std::array<std::int32_t, 5>& loads);

// The span-based dialogue's own texts, in UTF-8 as the user reads them, and the shared
// ones (shared_text).
namespace span_text {
using namespace shared_text;
inline constexpr const char* kBannerRows[7] = {
    "***************************************", "*                                     *",
    "*  折板の荷重・スパン表（スパン基準） *", kSpanBannerCredit,
    "*       Ver. 4.13  (H4.08.10.)        *", "*                                     *",
    "***************************************"};
inline constexpr const char* kNamePrompt = " 折板の種類(半角20字): ";
inline constexpr const char* kThicknessPrompt = " 折板の厚さ t(mm): ";
inline constexpr const char* kHeadingKind = "      （スパン基準）V 4.13  ";
inline constexpr const char* kClosingRows[5] = {
    "******************************", "*  1･･再計算( Ix,Zx )をする  *",
    "*  2･･つぎの計算をする       *", "*  3･･終　了　　　　　　　   *",
    "******************************"};
inline constexpr const char* kClosingPrompt = " 番号( 1･･･3 )を選んで下さい： ";
}  // namespace span_text

// The span table's own texts, in Shift-JIS.
const TableTexts& spanTableTexts();

// The whole dialogue up to its closing answer, in the shared builders' terms.
inline void spanStart(DeviceBytes& console, int wrongChoices = 0) {
  tableStart(console, spanTableTexts(), wrongChoices);
}
inline void spanSectionValues(DeviceBytes& console) {
  tableSectionValues(console, spanTableTexts());
}
inline void spanClosing(DeviceBytes& console, int wrongAnswers = 0) {
  tableClosing(console, spanTableTexts(), wrongAnswers);
}

// The report up to its first row: new page, heading, section block and column heads.
void spanReportHead(DeviceBytes& channel, const SectionView& section);

// The whole report of a section on its channel; returns the number of rows.
int spanReport(DeviceBytes& channel, const SectionView& section);

}  // namespace roofspan::testing
