#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/memory_device.h"
#include "render/pdf_pages.h"
#include "render/table_sheet.h"

namespace roofspan {

// Table sheets each written as a PDF document of its own, to the files of a sequence,
// one a sheet in their order. They are drawn a batch at a time into one document, which
// is then cut into the sheets' documents (PdfPages): its fonts are made once for the
// batch, and what the sheets repeat is recorded once for the run, as in one document of
// all of them. A sheet's document thus holds the glyphs of its batch's sheets, and has
// the properties the sheet gives for it (SheetData::document). Part of the drawing
// module.
class SheetFilesRenderer final {
 public:
  // nullptr when no usable font is installed.
  static std::unique_ptr<SheetFilesRenderer> open(OutputSequence& files);

  void addSheet(const SheetData& sheet);
  // Writes the last batch's files; the first failure of a file, or Other where a batch
  // could not be drawn or cut.
  WriteFailure finish();
  WriteFailure failure() const { return failure_; }

 private:
  SheetFilesRenderer(OutputSequence& files, std::unique_ptr<TableSheetRenderer> renderer);
  void writeBatch(const std::string& pdf);

  OutputSequence& files_;
  MemoryDevice batches_[2];  // the batch being drawn, and the one being cut
  int drawing_ = 0;
  std::unique_ptr<TableSheetRenderer> renderer_;
  std::vector<std::size_t> sheetPages_;  // of the batch being drawn, a count a sheet
  std::vector<DocumentProperties> sheetDocuments_;  // and each sheet's properties
  std::size_t pagesBefore_ = 0;
  bool written_ = false;  // a batch has been
  PdfPages pages_;
  std::string file_;  // the sheet's document, its room kept from file to file
  WriteFailure failure_ = WriteFailure::None;
};

}  // namespace roofspan
