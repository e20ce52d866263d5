#pragma once

#include <array>
#include <cstdint>

#include "tables/plate_section.h"
#include "textio/layout.h"
#include "textio/layout_walk.h"
#include "textio/output_unit.h"

namespace roofspan {

struct TableDialogue;

// The paging of one report: an empty record after every fifth row of a page, a new
// page with heading and column heads after every fortieth.
struct ReportPager {
  OutputUnit* channel = nullptr;
  const TableDialogue* dialogue = nullptr;
  std::int32_t blockCounter = 0;  // rows since the last empty record or page break
  std::int32_t pageCounter = 0;   // rows on the current page
};

// What sets the two table dialogues apart: their texts, their layouts and their rows.
// The layouts written for every report and recalculation are kept as their writers.
struct TableDialogue {
  Layout banner;      // seven framed records and the closing empty record
  Layout namePrompt;  // held prompts of the plate inputs
  LayoutWriter thicknessPrompt;
  LayoutWriter heading;       // four records
  Layout sectionBlock;        // name, t, Ix and Zx, then the closing empty record
  LayoutWriter columnHeads;   // two records, then the closing empty record
  LayoutWriter closingFrame;  // five framed records and the closing empty record
  LayoutWriter closingPrompt;
  // Runs the table's rows for the section, writing each through the pager's channel.
  void (*writeRows)(const PlateSection& section, ReportPager& pager);
};

// Values a dialogue keeps between its calls; every path sets them before use.
struct DialogueState {
  std::int32_t printChoice = 0;  // 1 printer, 2 screen
  PlateSection section;
  ReportPager pager;
};

// Rows of a block, after which comes an empty record, and of a page.
inline constexpr std::int32_t kRowsPerBlock = 5;
inline constexpr std::int32_t kRowsPerPage = 40;

// Counts a row the table has just written and writes the empty record or the page
// break that follows it.
void rowWritten(ReportPager& pager);

// rowWritten, with only the rows that end a block or a page taking the call.
inline void countRow(ReportPager& pager) {
  if (pager.blockCounter + 1 < kRowsPerBlock && pager.pageCounter + 1 < kRowsPerPage) {
    ++pager.blockCounter;
    ++pager.pageCounter;
    return;
  }
  rowWritten(pager);
}

// Values of the six fields of a table's row record.
using RowValues = std::array<FieldValue, 6>;

// The row writer of a report: each row a table hands over becomes a row record of
// the constant layout kRowRecord, its fields the values kValues gives for the row, on
// the pager's channel, followed by the paging.
template <typename Row, typename Writer, const auto& kRowRecord, RowValues (*kValues)(const Row&)>
class ReportRows final : public Writer {
 public:
  explicit ReportRows(ReportPager& pager) : pager_(pager) {}
  void writeRow(const Row& row) override {
    // The values go into place as they are made; only the walk of writeLayout, where
    // the record cannot go into place, needs them kept.
    if (!placeLayout<kRowRecord>(*pager_.channel, kValues(row))) {
      const RowValues values = kValues(row);
      writeLayout(*pager_.channel, kRowRecord, values);
    }
    countRow(pager_);
  }

 private:
  ReportPager& pager_;
};

// Writes the report of the section to the channel: the new-page record, heading,
// section block, column heads and the rows with their paging, up to the last row.
void writeReportRecords(const TableDialogue& dialogue, const PlateSection& section,
                        OutputUnit& channel, ReportPager& pager);

// Runs a table dialogue until its closing menu is answered with 3, which is then
// left in menuChoice.
void runTableDialogue(const TableDialogue& dialogue, DialogueState& state,
                      std::int32_t& menuChoice);

}  // namespace roofspan
