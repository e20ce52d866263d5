#pragma once

#include <memory>

#include "platform/device.h"
#include "render/drawing_abi.h"

namespace roofspan {

// A workbook written with libxlsxwriter to the file of a name, its worksheets' rows
// kept in temporary files of the library's until the end rather than in memory, so that
// a catalogue of many tables takes no more memory than one: the cells of each worksheet
// come in the order of their rows. Part of the loadable module.
class XlsxWriter final {
 public:
  // The workbook begun at path; nullptr when it cannot be.
  static std::unique_ptr<XlsxWriter> open(const char* path, const DrawingWorkbook& workbook);
  ~XlsxWriter();
  XlsxWriter(const XlsxWriter&) = delete;
  XlsxWriter& operator=(const XlsxWriter&) = delete;

  void addWorksheet(const DrawingWorksheet& sheet);
  void addCells(std::size_t sheet, const DrawingCell* cells, std::size_t count);
  // Writes the file; Other when the library failed at any point, as failure() says.
  WriteFailure finish();
  WriteFailure failure() const { return failure_; }

  struct Parts;  // the library's workbook and its formats

 private:
  explicit XlsxWriter(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
  WriteFailure failure_ = WriteFailure::None;
};

}  // namespace roofspan
