#pragma once

#include <memory>

#include "platform/device.h"
#include "render/renderers.h"

namespace roofspan {

// Table sheets drawn into a PDF document: A4 portrait, a title block, the section's
// properties and the design basis, the table with thin rules and its heads repeated on
// every continuation page, the section and "k / n" at the foot of every page, and an
// outline entry per section and sheet. Each page is written out as it is finished, so
// that a document of thousands of sheets takes no more memory than one. Part of the
// drawing module.
class TableSheetRenderer final : public SheetDocument {
 public:
  // A document written to out; nullptr when no usable font is installed.
  static std::unique_ptr<TableSheetRenderer> open(OutputDevice& out);
  ~TableSheetRenderer() override;
  TableSheetRenderer(const TableSheetRenderer&) = delete;
  TableSheetRenderer& operator=(const TableSheetRenderer&) = delete;

  void addSheet(const SheetData& sheet) override;
  WriteFailure finish() override;
  WriteFailure failure() const override;

  struct Parts;  // the cairo objects and the fonts

 private:
  explicit TableSheetRenderer(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace roofspan
