#include "tables/span_table.h"

#include <array>
#include <cmath>
#include <string>

#include "tables/criteria.h"
#include "tables/report_layouts.h"
#include "tables/report_rows.h"
#include "tables/span_rows.h"
#include "tables/table_dialogue.h"
#include "textio/float_faults.h"
#include "textio/layout_writer.h"
#include "textio/shift_jis.h"

namespace roofspan {
namespace {

// The texts of the span-based dialogue. They differ from the load-based dialogue's in
// small ways that are the program's own and kept on purpose: the banner is 39 columns
// wide, the name prompt has no blank before its parenthesis and the thickness prompt
// one before "t", the heading's unit reads "Unit:Kg/m2", the name fills a 20-column
// field, and the closing prompt ends with a full-width colon.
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

// The span in m, then the five loads in kg/m2.
constexpr ColumnSpec kColumns[] = {
    {.key = "span",
     .name = {"スパン", "span"},
     .sheetName = {"スパン", "span"},
     .head = kTextForms<u8"スパン">,
     .tag = "(m)",
     .tagOverhang = -1,
     .quantity = Quantity::Span,
     .kind = ElementKind::Fixed,
     .width = 7,
     .decimals = 2,
     .gap = 6},
    criterionColumn(0, Quantity::Load, ElementKind::Integer, 8, 0),
    criterionColumn(1, Quantity::Load, ElementKind::Integer, 8, 0),
    criterionColumn(2, Quantity::Load, ElementKind::Integer, 8, 0),
    criterionColumn(3, Quantity::Load, ElementKind::Integer, 8, 0),
    criterionColumn(4, Quantity::Load, ElementKind::Integer, 8, 0),
};
constexpr auto kColumnHeads = columnHeadsLayout(kColumns);
constexpr auto kRowRecord = rowRecordLayout(kColumns);

constexpr auto kClosingStars = sjis(u8"******************************");
constexpr auto kClosingAgain = sjis(u8"*  1･･再計算( Ix,Zx )をする  *");
constexpr auto kClosingNext = sjis(u8"*  2･･つぎの計算をする       *");
constexpr auto kClosingEnd = sjis(u8"*  3･･終　了　　　　　　　   *");
constexpr std::string_view kClosingRows[] = {kClosingStars, kClosingAgain, kClosingNext,
                                             kClosingEnd, kClosingStars};
constexpr auto kClosingFrame = framedBlock<ClosingRecord::Empty>(kClosingRows);
constexpr auto kClosingPromptText = sjis(u8" 番号( 1･･･3 )を選んで下さい： ");
constexpr auto kClosingPrompt = heldPrompt(kClosingPromptText);

// A row's cells, one for each of the table's columns.
using Cells = std::array<TableCell, std::size(kColumns)>;

Cells cellsOf(const SpanRow& row) {
  Cells cells;
  cells[0].real = row.span;
  for (std::size_t i = 0; i < 5; ++i) cells[i + 1].integer = row.loads[i];
  return cells;
}

// Each span row, as a row of the table, to the sink.
template <typename Sink>
struct SpanRowCells {
  Sink& sink;
  void writeRow(const SpanRow& row) { sink.row(cellsOf(row)); }
};

// The rows at the spans of a user's range, each computeSpanRow of its whole number of
// centimetres: a span of the table's own sequence is its row, digit for digit.
class RangeRows {
 public:
  RangeRows(const RowRange& range, const PlateSection& section, const RowBasis& basis)
      : range_(range), ix_(section.ix), zx_(section.zx), basis_(basis) {}
  SpanRow row(int i) const {
    return computeSpanRow(static_cast<float>(range_.at(static_cast<std::size_t>(i))), ix_, zx_,
                          basis_);
  }

 private:
  RowRange range_;
  float ix_;
  float zx_;
  RowBasis basis_;
};

TableRowsEnd runRows(const PlateSection& section, const TableRun& run, TableRowSink& sink) {
  SpanRowCells<TableRowSink> cells{sink};
  const RowBasis basis = rowBasis(run.basis);
  const SpanRowsEnd end =
      run.spans
          ? runSpanRowsOf(RangeRows(*run.spans, section, basis),
                          static_cast<int>(run.spans->count()), cells, basis.units, run.allRows)
          : runSpanRows(section.ix, section.zx, cells, basis, run.allRows);
  return {end.end == SpanTableEnd::LeastLoad ? TableEnd::LeastLoad : TableEnd::LastSpan,
          static_cast<std::size_t>(end.rowsAboveLeast)};
}

using SpanReportRows = ReportRows<kRowRecord, kColumns, kHeading, kColumnHeads>;

void reportRows(const PlateSection& section, OutputUnit& channel) {
  SpanReportRows rows(channel);
  SpanRowCells<SpanReportRows> cells{rows};
  runSpanRows(section.ix, section.zx, cells);  // the dialogue's tables are on today's basis
}

constexpr TableDialogue kDialogue = {
    .banner = &writeLayout<kBanner>,
    .namePrompt = &writeLayout<kNamePrompt>,
    .thicknessPrompt = &writeLayout<kThicknessPrompt>,
    .heading = &writeLayout<kHeading>,
    .sectionBlock = &writeSectionBlock<kSectionBlock>,
    .columnHeads = &writeLayout<kColumnHeads>,
    .reportRows = &reportRows,
    .givenRows = &writeGivenRows<SpanReportRows>,
    .closingFrame = &writeLayout<kClosingFrame>,
    .closingPrompt = &writeLayout<kClosingPrompt>,
};

// A span in m as the row's span in cm. The span of a whole number of centimetres, as the
// table stores it and as a span typed to the centimetre is read (1.2 m is stored as
// 1.20000005), is that whole number: its row is the table's own.
float spanInCentimetres(float metres) {
  const float centimetres = nearestSingle(metres, 100, 1);
  const float whole = std::nearbyint(centimetres);
  return storeSingle(ExtendedReal(whole) / ExtendedReal(100.0f)) == metres ? whole : centimetres;
}

TableRow rowAt(const PlateSection& section, const DesignBasis& basis, float metres) {
  const Cells cells =
      cellsOf(computeSpanRow(spanInCentimetres(metres), section.ix, section.zx, rowBasis(basis)));
  return TableRow(cells.begin(), cells.end());
}

// "spans from 1.00 m to 12.00 m by 0.10 m", the user's or the table's own.
std::string spanSequenceText(const TableRun& run, Language language) {
  const RowRange own{.from = 100, .last = 1200, .step = 10};
  const RowRange& range = run.spans ? *run.spans : own;
  const std::string from = rangeValueText(range.from, 2) + " m";
  const std::string last = rangeValueText(range.last, 2) + " m";
  const std::string step = rangeValueText(range.step, 2) + " m";
  const std::string given = run.spans ? " (--spans)" : "";
  if (language == Language::En) {
    return "spans from " + from + " to " + last + " by " + step + given;
  }
  return "スパン " + from + " から " + last + " まで " + step + " 刻み" + given;
}

std::string rowRule(const TableRun& run, Language language) {
  const std::string sequence = spanSequenceText(run, language);
  const std::string least =
      std::to_string(leastLoad(run.basis.units)) + " " + std::string(loadUnitSign(run.basis.units));
  if (language == Language::En) {
    if (run.allRows) return sequence + ", every one (--all-rows)";
    return sequence + " while the simple-beam load is " + least + " or more";
  }
  if (run.allRows) return sequence + "、全行 (--all-rows)";
  return sequence + "、単純梁の荷重が " + least + " 以上の間";
}

constexpr std::string_view kAllRowsHelp[] = {
    "every span to 12.00 m, also below the least load; the",
    "text and printout reports end with a note of it"};

}  // namespace

const TableSpec kSpanTable = {
    .kind = TableKind::Span,
    .command = "span",
    .title = "折板の荷重・スパン表（スパン基準）",
    .name = {"折板の荷重・スパン表（スパン基準）", "Load/span table of roof plates (by span)"},
    .summary = "the span-based table: allowable loads by span",
    .description =
        "Writes the span-based table: the allowable load (kg/m2) for spans of\n"
        "1.00 m upward in steps of 0.10 m, while the simple-beam load is 50 or more.\n",
    .columns = kColumns,
    .supports = kSupportPairs,
    .mostRows = kSpanRows,
    .range = {.option = "--spans",
              .given = &TableRun::spans,
              .decimals = 2,
              .least = 1,      // 0.01 m
              .most = 10'000,  // 100.00 m
              .quantity = Quantity::Span},
    .runRows = &runRows,
    .rowAt = &rowAt,
    .rowRule = &rowRule,
    .allRowsHelp = kAllRowsHelp,
    .dialogue = &kDialogue,
    .chart = {.sequenceName = {"スパン", "span"},
              .valueName = {"許容荷重", "allowable load"},
              .sequenceLow = 1,
              .sequenceHigh = 12,
              .logarithmicValues = true},
};

}  // namespace roofspan
