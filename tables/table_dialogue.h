#pragma once

#include <cstdint>
#include <tuple>

#include "tables/plate_section.h"
#include "textio/layout_writer.h"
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

// What sets the two table dialogues apart: the writers of their layouts, and their rows.
struct TableDialogue {
  LayoutWriter banner;  // seven framed records and the closing empty record
  LayoutWriter namePrompt;
  LayoutWriter thicknessPrompt;
  LayoutWriter heading;  // four records
  // Name, t, Ix and Zx, then the closing empty record.
  void (*sectionBlock)(OutputUnit& unit, const PlateSection& section);
  LayoutWriter columnHeads;   // two records, then the closing empty record
  LayoutWriter closingFrame;  // five framed records and the closing empty record
  LayoutWriter closingPrompt;
  // Runs the table's rows for the section, writing each through the pager's channel.
  void (*writeRows)(const PlateSection& section, ReportPager& pager);
};

// The section block of a table whose layout is kSectionBlock.
template <const auto& kSectionBlock>
void writeSectionBlock(OutputUnit& unit, const PlateSection& section) {
  writeLayout<kSectionBlock>(unit, std::string_view(section.name, kPlateNameSize),
                             section.thickness, section.ix, section.zx);
}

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

// The row writer of a report: each row a table hands over becomes a row record of
// the constant layout kRowRecord, its fields the values kValues gives for the row (a
// tuple, one value per field), on the pager's channel, followed by the paging.
template <typename Row, typename Writer, const auto& kRowRecord, auto kValues>
class ReportRows final : public Writer {
 public:
  explicit ReportRows(ReportPager& pager) : pager_(pager) {}
  void writeRow(const Row& row) override {
    std::apply(
        [this](const auto&... values) { writeLayout<kRowRecord>(*pager_.channel, values...); },
        kValues(row));
    countRow(pager_);
  }

 private:
  ReportPager& pager_;
};

// Writes the report of the section to the channel: the new-page record, heading,
// section block, column heads and the rows with their paging, up to the last row,
// whose line end stays owed.
void writeReportRecords(const TableDialogue& dialogue, const PlateSection& section,
                        OutputUnit& channel);

// Runs a table dialogue until its closing menu is answered with 3.
void runTableDialogue(const TableDialogue& dialogue);

}  // namespace roofspan
