#pragma once

#include <memory>

#include "platform/device.h"
#include "render/drawing_data.h"

namespace roofspan {

struct SheetDocumentParts;  // render/sheet_parts.h

// Table sheets drawn into a PDF document: A4 portrait, a title block, the section's
// properties and the design basis, the table with thin rules and its heads repeated on
// every continuation page, the section and "k / n" at the foot of every page, and an
// outline entry per section and sheet. Each page is written out as it is finished, so
// that a document of thousands of sheets takes no more memory than one. Part of the
// drawing module.
class TableSheetRenderer final {
 public:
  // A document written to out, with those properties; nullptr when no usable font is
  // installed.
  static std::unique_ptr<TableSheetRenderer> open(OutputDevice& out,
                                                  const DocumentProperties& properties);
  ~TableSheetRenderer();
  TableSheetRenderer(const TableSheetRenderer&) = delete;
  TableSheetRenderer& operator=(const TableSheetRenderer&) = delete;

  // Draws the sheet's pages: a first page with the title block, then as many
  // continuation pages as its rows need, each repeating the column heads.
  void addSheet(const SheetData& sheet);
  // Draws a contents page, each entry a link to its page (render/contents_pages.h).
  void addContents(const ContentsPage& contents);
  // Writes the rest of the document (outline, fonts, page tree); returns the first
  // failure of the output, as does failure() at any time.
  WriteFailure finish();
  WriteFailure failure() const;
  // Finishes the document and begins the next on out: the fonts and what the sheets
  // repeat (recorded once) serve it too. The first failure of either output.
  WriteFailure restart(OutputDevice& out);
  // The pages shown since the document began.
  std::size_t pages() const;

  using Parts = SheetDocumentParts;  // the cairo objects and the fonts

 private:
  explicit TableSheetRenderer(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace roofspan
