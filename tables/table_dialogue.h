#pragma once

#include <span>

#include "tables/plate_section.h"
#include "tables/row_grid.h"
#include "tables/table_description.h"
#include "textio/layout_writer.h"
#include "textio/output_unit.h"
#include "textio/runtime.h"

namespace roofspan {

// What a table's dialogue writes: its own texts, and the layouts of its report. The two
// dialogues are twins whose texts differ in small ways on purpose (see each table's
// texts); each keeps its own.
struct TableDialogue {
  LayoutWriter banner;  // seven framed records and the closing empty record
  LayoutWriter namePrompt;
  LayoutWriter thicknessPrompt;
  LayoutWriter heading;  // four records
  // Name, t, Ix and Zx, then the closing empty record.
  void (*sectionBlock)(OutputUnit& unit, const PlateSection& section);
  LayoutWriter columnHeads;  // two records, then the closing empty record
  // The rows of the section's report on today's basis, each computed and written with
  // its paging before the next is computed.
  void (*reportRows)(const PlateSection& section, OutputUnit& channel);
  // The same rows of a report, computed before.
  void (*givenRows)(const RowGrid<TableCell>& rows, OutputUnit& channel);
  LayoutWriter closingFrame;  // five framed records and the closing empty record
  LayoutWriter closingPrompt;
};

// The section block of a table whose layout is kSectionBlock.
template <const auto& kSectionBlock>
void writeSectionBlock(OutputUnit& unit, const PlateSection& section) {
  writeLayout<kSectionBlock>(unit, std::string_view(section.name, kPlateNameSize),
                             section.thickness, section.ix, section.zx);
}

// Writes the report of the section to the channel: the new-page record, heading,
// section block, column heads and the rows with their paging, up to the last row,
// whose line end stays owed. The rows are computed one by one as they are written, so
// that a fault of a row comes after the rows before it.
void writeReportRecords(const TableSpec& table, const PlateSection& section, OutputUnit& channel);

// The same report of rows computed before.
void writeReportRecords(const TableSpec& table, const PlateSection& section,
                        const RowGrid<TableCell>& rows, OutputUnit& channel);

// Runs the table's dialogue until its closing menu is answered with 3.
void runTableDialogue(Runtime& runtime, const TableSpec& table);

}  // namespace roofspan
