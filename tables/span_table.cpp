#include "tables/span_table.h"

#include <tuple>

#include "tables/report_layouts.h"
#include "tables/span_rows.h"
#include "tables/table_dialogue.h"
#include "textio/layout_writer.h"
#include "textio/shift_jis.h"

namespace roofspan {
namespace {

constexpr auto kBannerStars = sjis(u8"***************************************");
constexpr auto kBannerEmpty = sjis(u8"*                                     *");
constexpr auto kBannerTitle = sjis(u8"*  折板の荷重・スパン表（スパン基準） *");
constexpr auto kBannerCredit = sjis(u8"*  roofspan  折板の荷重・スパン計算   *");
constexpr auto kBannerVersion = sjis(u8"*       Ver. 4.13  (H4.08.10.)        *");
constexpr std::string_view kBannerRows[] = {kBannerStars,  kBannerEmpty,   kBannerTitle,
                                            kBannerCredit, kBannerVersion, kBannerEmpty,
                                            kBannerStars};
constexpr auto kBanner = framedBlock<ClosingRecord::Empty>(kBannerRows);

constexpr auto kNamePromptText = sjis(u8" 折板の種類(半角20字): ");
constexpr auto kThicknessPromptText = sjis(u8" 折板の厚さ t(mm): ");
constexpr auto kNamePrompt = heldPrompt(kNamePromptText);
constexpr auto kThicknessPrompt = heldPrompt(kThicknessPromptText);

constexpr auto kHeadingKind = sjis(u8"      （スパン基準）V 4.13  ");
constexpr auto kHeading = headingLayout(kHeadingKind, "Unit:Kg/m2");
constexpr auto kSectionBlock = sectionBlockLayout(20);  // the name fills its field
constexpr auto kSpanHead = sjis(u8"スパン");
constexpr auto kColumnHeads = columnHeadsLayout({kSpanHead, 10, "(m)", 6});

constexpr LayoutElement kLoadColumn[] = {layout::gap(4), layout::integer(8)};
constexpr LayoutElement kRowRecord[] = {layout::literal(" "), layout::gap(6), layout::fixed(7, 2),
                                        layout::repeat(5, kLoadColumn)};

constexpr auto kClosingStars = sjis(u8"******************************");
constexpr auto kClosingAgain = sjis(u8"*  1･･再計算( Ix,Zx )をする  *");
constexpr auto kClosingNext = sjis(u8"*  2･･つぎの計算をする       *");
constexpr auto kClosingEnd = sjis(u8"*  3･･終　了　　　　　　　   *");
constexpr std::string_view kClosingRows[] = {kClosingStars, kClosingAgain, kClosingNext,
                                             kClosingEnd, kClosingStars};
constexpr auto kClosingFrame = framedBlock<ClosingRecord::Empty>(kClosingRows);
constexpr auto kClosingPromptText = sjis(u8" 番号( 1･･･3 )を選んで下さい： ");
constexpr auto kClosingPrompt = heldPrompt(kClosingPromptText);

// The fields of a row record: the row's span and five loads.
auto rowValues(const SpanRow& row) {
  return std::forward_as_tuple(row.span, row.loads[0], row.loads[1], row.loads[2], row.loads[3],
                               row.loads[4]);
}

void writeSpanRows(const PlateSection& section, ReportPager& pager) {
  ReportRows<SpanRow, SpanRowWriter, kRowRecord, &rowValues> rows(pager);
  runSpanRows(section.ix, section.zx, rows);
}

constexpr TableDialogue kSpanDialogue = {
    &writeLayout<kBanner>,       &writeLayout<kNamePrompt>,         &writeLayout<kThicknessPrompt>,
    &writeLayout<kHeading>,      &writeSectionBlock<kSectionBlock>, &writeLayout<kColumnHeads>,
    &writeLayout<kClosingFrame>, &writeLayout<kClosingPrompt>,      &writeSpanRows,
};

}  // namespace

void writeSpanReport(const PlateSection& section, OutputUnit& channel) {
  writeReportRecords(kSpanDialogue, section, channel);
}

void SpanTable() { runTableDialogue(kSpanDialogue); }

std::string_view spanBannerCredit() { return kBannerCredit; }

}  // namespace roofspan
