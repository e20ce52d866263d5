#pragma once

#include <cstdint>
#include <span>

#include "tables/report_layouts.h"
#include "tables/row_grid.h"
#include "tables/table_description.h"
#include "textio/layout.h"
#include "textio/layout_writer.h"
#include "textio/output_unit.h"

namespace roofspan {

inline constexpr LayoutElement kEmptyRecord[] = {layout::literal(" ")};
inline constexpr LayoutElement kNewPage[] = {layout::literal("1")};

// The row writer of a report whose row record is kRecord of the columns kColumns, and
// whose pages start with kHeading and kColumnHeads: each row becomes a row record on
// the channel, followed by the paging: an empty record after every fifth row of a
// page, a new page with heading and column heads after every fortieth. Each table's
// report writes its rows through its own instance, so that a row is a handful of
// stores with no call between the row's computation and its record.
template <const auto& kRecord, const auto& kColumns, const auto& kHeading, const auto& kColumnHeads>
class ReportRows {
 public:
  explicit ReportRows(OutputUnit& channel) : channel_(channel) {}

  [[gnu::always_inline]] void row(RowCells row) {
    writeRowRecord<kRecord, kColumns>(channel_, row);
    // Only the rows that end a block or a page take the longer way.
    if (blockCounter_ + 1 < kRowsPerBlock && pageCounter_ + 1 < kRowsPerPage) [[likely]] {
      ++blockCounter_;
      ++pageCounter_;
      return;
    }
    endOfBlock();
  }

 private:
  // Rows of a block, after which comes an empty record, and of a page.
  static constexpr std::int32_t kRowsPerBlock = 5;
  static constexpr std::int32_t kRowsPerPage = 40;

  void endOfBlock() {
    if (++blockCounter_ == kRowsPerBlock) {
      writeLayout<kEmptyRecord>(channel_);
      blockCounter_ = 0;
    }
    if (++pageCounter_ == kRowsPerPage) {
      writeLayout<kNewPage>(channel_);
      writeLayout<kHeading>(channel_);
      writeLayout<kColumnHeads>(channel_);
      pageCounter_ = 0;
      blockCounter_ = 0;
    }
  }

  OutputUnit& channel_;
  std::int32_t blockCounter_ = 0;  // rows since the last empty record or page break
  std::int32_t pageCounter_ = 0;   // rows on the current page
};

// Writes rows computed before through the report's row writer Rows.
template <typename Rows>
void writeGivenRows(const RowGrid<TableCell>& rows, OutputUnit& channel) {
  Rows writer(channel);
  for (std::size_t r = 0; r < rows.size(); ++r) writer.row(rows[r]);
}

}  // namespace roofspan
