#include "tables/load_table.h"

#include <tuple>

#include "tables/load_rows.h"
#include "tables/report_layouts.h"
#include "tables/table_dialogue.h"
#include "textio/layout_writer.h"
#include "textio/shift_jis.h"

namespace roofspan {
namespace {

constexpr auto kBannerStars = sjis(u8"************************************");
constexpr auto kBannerEmpty = sjis(u8"*                                  *");
constexpr auto kBannerTitle = sjis(u8"* 折板の荷重・スパン表（荷重基準） *");
constexpr auto kBannerCredit = sjis(u8"* roofspan  折板の荷重・スパン計算 *");
constexpr auto kBannerVersion = sjis(u8"*      Ver. 4.13  (H4.08.10.)      *");
constexpr std::string_view kBannerRows[] = {kBannerStars,  kBannerEmpty,   kBannerTitle,
                                            kBannerCredit, kBannerVersion, kBannerEmpty,
                                            kBannerStars};
constexpr auto kBanner = framedBlock<ClosingRecord::Empty>(kBannerRows);

constexpr auto kNamePromptText = sjis(u8" 折板の種類 (半角20字): ");
constexpr auto kThicknessPromptText = sjis(u8" 折板の厚さt(mm): ");
constexpr auto kNamePrompt = heldPrompt(kNamePromptText);
constexpr auto kThicknessPrompt = heldPrompt(kThicknessPromptText);

constexpr auto kHeadingKind = sjis(u8"      （荷 重 基準）V 4.13  ");
constexpr auto kHeading = headingLayout(kHeadingKind, "Unit: m");
constexpr auto kSectionBlock = sectionBlockLayout(30);  // ten blanks, then the name
constexpr auto kLoadHead = sjis(u8"荷　重");
constexpr auto kColumnHeads = columnHeadsLayout({kLoadHead, 7, "(kg/m2)", 5});

constexpr LayoutElement kSpanColumn[] = {layout::gap(4), layout::fixed(8, 3)};
constexpr LayoutElement kRowRecord[] = {layout::literal(" "), layout::gap(6), layout::integer(7),
                                        layout::repeat(5, kSpanColumn)};

constexpr auto kClosingStars = sjis(u8"*******************************");
constexpr auto kClosingAgain = sjis(u8"*  1･･再計算( Ix, Zx )をする  *");
constexpr auto kClosingNext = sjis(u8"*  2･･つぎの計算をする        *");
constexpr auto kClosingEnd = sjis(u8"*  3･･終　了                  *");
constexpr std::string_view kClosingRows[] = {kClosingStars, kClosingAgain, kClosingNext,
                                             kClosingEnd, kClosingStars};
constexpr auto kClosingFrame = framedBlock<ClosingRecord::Empty>(kClosingRows);
constexpr auto kClosingPromptText = sjis(u8" 番号( 1･･･3 )を選んで下さい。: ");
constexpr auto kClosingPrompt = heldPrompt(kClosingPromptText);

// The fields of a row record: the row's load and five spans.
auto rowValues(const LoadRow& row) {
  return std::forward_as_tuple(row.load, row.spans[0], row.spans[1], row.spans[2], row.spans[3],
                               row.spans[4]);
}

void writeLoadRows(const PlateSection& section, ReportPager& pager) {
  ReportRows<LoadRow, LoadRowWriter, kRowRecord, &rowValues> rows(pager);
  runLoadRows(section.ix, section.zx, rows);
}

constexpr TableDialogue kLoadDialogue = {
    &writeLayout<kBanner>,       &writeLayout<kNamePrompt>,         &writeLayout<kThicknessPrompt>,
    &writeLayout<kHeading>,      &writeSectionBlock<kSectionBlock>, &writeLayout<kColumnHeads>,
    &writeLayout<kClosingFrame>, &writeLayout<kClosingPrompt>,      &writeLoadRows,
};

}  // namespace

void writeLoadReport(const PlateSection& section, OutputUnit& channel) {
  writeReportRecords(kLoadDialogue, section, channel);
}

std::string_view loadBannerCredit() { return kBannerCredit; }

void LoadTable() { runTableDialogue(kLoadDialogue); }

}  // namespace roofspan
