#include "tables/load_table.h"

#include <array>
#include <string>

#include "tables/criteria.h"
#include "tables/load_rows.h"
#include "tables/report_layouts.h"
#include "tables/report_rows.h"
#include "tables/table_dialogue.h"
#include "textio/float_faults.h"
#include "textio/layout_writer.h"
#include "textio/shift_jis.h"

namespace roofspan {
namespace {

// The texts of the load-based dialogue. They differ from the span-based dialogue's in
// small ways that are the program's own and kept on purpose: the banner is 36 columns
// wide, the name prompt has a blank before its parenthesis and the thickness prompt
// none before "t", the heading's unit reads "Unit: m", the name stands in a 30-column
// field (ten blanks before it), and the closing prompt ends "下さい。: ".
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

// The load in kg/m2, then the five spans in m.
constexpr ColumnSpec kColumns[] = {
    {.key = "load",
     .name = {"荷重", "load"},
     .sheetName = {"荷重", "load"},
     .head = kTextForms<u8"荷　重">,
     .tag = "(kg/m2)",
     .tagOverhang = 0,
     .quantity = Quantity::Load,
     .kind = ElementKind::Integer,
     .width = 7,
     .decimals = 0,
     .gap = 6},
    criterionColumn(0, Quantity::Span, ElementKind::Fixed, 8, 3),
    criterionColumn(1, Quantity::Span, ElementKind::Fixed, 8, 3),
    criterionColumn(2, Quantity::Span, ElementKind::Fixed, 8, 3),
    criterionColumn(3, Quantity::Span, ElementKind::Fixed, 8, 3),
    criterionColumn(4, Quantity::Span, ElementKind::Fixed, 8, 3),
};
constexpr auto kColumnHeads = columnHeadsLayout(kColumns);
constexpr auto kRowRecord = rowRecordLayout(kColumns);

constexpr auto kClosingStars = sjis(u8"*******************************");
constexpr auto kClosingAgain = sjis(u8"*  1･･再計算( Ix, Zx )をする  *");
constexpr auto kClosingNext = sjis(u8"*  2･･つぎの計算をする        *");
constexpr auto kClosingEnd = sjis(u8"*  3･･終　了                  *");
constexpr std::string_view kClosingRows[] = {kClosingStars, kClosingAgain, kClosingNext,
                                             kClosingEnd, kClosingStars};
constexpr auto kClosingFrame = framedBlock<ClosingRecord::Empty>(kClosingRows);
constexpr auto kClosingPromptText = sjis(u8" 番号( 1･･･3 )を選んで下さい。: ");
constexpr auto kClosingPrompt = heldPrompt(kClosingPromptText);

// A row's cells, one for each of the table's columns.
using Cells = std::array<TableCell, std::size(kColumns)>;

Cells cellsOf(const LoadRow& row) {
  Cells cells;
  cells[0].integer = row.load;
  for (std::size_t i = 0; i < 5; ++i) cells[i + 1].real = row.spans[i];
  return cells;
}

// Each load row, as a row of the table, to the sink; counted.
template <typename Sink>
struct LoadRowCells {
  Sink& sink;
  std::size_t count = 0;
  void writeRow(const LoadRow& row) {
    ++count;
    sink.row(cellsOf(row));
  }
};

// The rows at the loads of a user's range, each the row the table computes at that
// load (rowAt): a load of the table's own sequence is its row, digit for digit.
class RangeRows {
 public:
  RangeRows(const RowRange& range, const PlateSection& section, const RowBasis& basis)
      : range_(range), ix_(section.ix), zx_(section.zx), basis_(basis) {}
  LoadRow row(std::size_t i) const {
    const auto load = static_cast<float>(range_.at(i));
    LoadRow row = computeLoadRow(kgfLoad(load, basis_.units), ix_, zx_, basis_);
    row.load = range_.at(i);
    return row;
  }

 private:
  RowRange range_;
  float ix_;
  float zx_;
  RowBasis basis_;
};

TableRowsEnd runRows(const PlateSection& section, const TableRun& run, TableRowSink& sink) {
  LoadRowCells<TableRowSink> cells{sink};
  const RowBasis basis = rowBasis(run.basis);
  if (run.loads) {
    const RangeRows rows(*run.loads, section, basis);
    for (std::size_t i = 0; i < run.loads->count(); ++i) cells.writeRow(rows.row(i));
  } else {
    runLoadRows(section.ix, section.zx, cells, basis);
  }
  return {TableEnd::LastLoad, cells.count};
}

using LoadReportRows = ReportRows<kRowRecord, kColumns, kHeading, kColumnHeads>;

void reportRows(const PlateSection& section, OutputUnit& channel) {
  LoadReportRows rows(channel);
  LoadRowCells<LoadReportRows> cells{rows};
  runLoadRows(section.ix, section.zx, cells);  // the dialogue's tables are on today's basis
}

constexpr TableDialogue kDialogue = {
    .banner = &writeLayout<kBanner>,
    .namePrompt = &writeLayout<kNamePrompt>,
    .thicknessPrompt = &writeLayout<kThicknessPrompt>,
    .heading = &writeLayout<kHeading>,
    .sectionBlock = &writeSectionBlock<kSectionBlock>,
    .columnHeads = &writeLayout<kColumnHeads>,
    .reportRows = &reportRows,
    .givenRows = &writeGivenRows<LoadReportRows>,
    .closingFrame = &writeLayout<kClosingFrame>,
    .closingPrompt = &writeLayout<kClosingPrompt>,
};

// The row at a load in the basis's units, as the table's row of that load.
TableRow rowAt(const PlateSection& section, const DesignBasis& basis, float load) {
  LoadRow row = computeLoadRow(kgfLoad(load, basis.units), section.ix, section.zx, rowBasis(basis));
  row.load = truncateToInteger(load);
  const Cells cells = cellsOf(row);
  return TableRow(cells.begin(), cells.end());
}

std::string rowRule(const TableRun& run, Language language) {
  const Units units = run.basis.units;
  const LoadSequence& loads = loadSequence(units);
  const RowRange own{.from = static_cast<std::int32_t>(loads.start),
                     .last = loads.limit,
                     .step = static_cast<std::int32_t>(loads.step)};
  const RowRange& range = run.loads ? *run.loads : own;
  const std::string unit(loadUnitSign(units));
  const std::string given = run.loads ? " (--loads)" : "";
  if (language == Language::En) {
    return "loads from " + std::to_string(range.from) + " to " + std::to_string(range.last) + " " +
           unit + " by " + std::to_string(range.step) + given;
  }
  return "荷重 " + std::to_string(range.from) + " から " + std::to_string(range.last) + " " + unit +
         " まで " + std::to_string(range.step) + " 刻み" + given;
}

}  // namespace

const TableSpec kLoadTable = {
    .kind = TableKind::Load,
    .command = "load",
    .title = "折板の荷重・スパン表（荷重基準）",
    .name = {"折板の荷重・スパン表（荷重基準）", "Load/span table of roof plates (by load)"},
    .summary = "the load-based table: allowable spans by load",
    .description =
        "Writes the load-based table: the allowable span (m) for loads of 50 to\n"
        "800 kg/m2 in steps of 10.\n",
    .columns = kColumns,
    .supports = kSupportPairs,
    .mostRows = kLoadRowBound,
    .range = {.option = "--loads",
              .given = &TableRun::loads,
              .decimals = 0,
              .least = 1,
              .most = 1'000'000,
              .quantity = Quantity::Load},
    .runRows = &runRows,
    .rowAt = &rowAt,
    .rowRule = &rowRule,
    .allRowsHelp = {},  // every load to 800 kg/m2 is a row
    .dialogue = &kDialogue,
    .chart = {.sequenceName = {"荷重", "load"},
              .valueName = {"許容スパン", "allowable span"},
              .sequenceLow = 50,
              .sequenceHigh = 800,
              .logarithmicValues = false},
};

}  // namespace roofspan
