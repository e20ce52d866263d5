// The program's side of the module's workbooks: the workbook's C++ values handed over as
// the plain C types of render/drawing_abi.h.
#include <vector>

#include "render/document_info.h"
#include "render/renderers.h"
#include "workbook/workbook_data.h"

namespace roofspan {
namespace {

// The result borrows the string's bytes and marks their end by size alone, so the string must stay
// alive and unchanged while the result is read.
DrawingText text(std::string_view utf8) { return {utf8.data(), utf8.size()}; }

// Each drawn cell points into the text and target of its source cell, so cells must outlast the
// returned vector's use.
std::vector<DrawingCell> cellsOf(const std::vector<WorkbookCell>& cells) {
  std::vector<DrawingCell> drawn;
  drawn.reserve(cells.size());
  for (const WorkbookCell& cell : cells) {
    // The kind crosses as its enum number, Text 0, Number 1 and Link 2; XlsxWriter::addCells tests
    // for these numbers, so CellKind cannot be reordered on its own.
    drawn.push_back({cell.row, cell.column, static_cast<int>(cell.kind), text(cell.text),
                     cell.number, cell.style, text(cell.target)});
  }
  return drawn;
}

// Owns the document and closes it on destruction, finished or not. It cannot be copied, since two
// copies would close the same document twice. The entry points are held by reference and must
// outlive it.
class ModuleWorkbook final : public WorkbookDocument {
 public:
  ModuleWorkbook(const DrawingEntryPoints& module, DrawingDocument* document)
      : module_(module), document_(document) {}
  ~ModuleWorkbook() override { module_.close(document_); }
  ModuleWorkbook(const ModuleWorkbook&) = delete;
  ModuleWorkbook& operator=(const ModuleWorkbook&) = delete;

  void addWorksheet(const Worksheet& sheet) override {
    const std::vector<DrawingCell> cells = cellsOf(sheet.cells);
    std::vector<DrawingRowHeight> heights;
    for (const auto& [row, points] : sheet.rowHeights) heights.push_back({row, points});
    // The fields are filled by position, each count before its array. The arrays of cells and
    // heights are locals, so the pointers hold only until this call returns.
    const DrawingWorksheet drawn = {text(sheet.name),
                                    sheet.columnWidths.size(),
                                    sheet.columnWidths.data(),
                                    heights.size(),
                                    heights.data(),
                                    cells.size(),
                                    cells.data(),
                                    sheet.frozenRows,
                                    sheet.frozenColumns,
                                    sheet.repeatFirst,
                                    sheet.repeatCount,
                                    text(sheet.header),
                                    text(sheet.footer)};
    module_.addWorksheet(document_, &drawn);
  }
  void addCells(std::size_t sheet, const std::vector<WorkbookCell>& cells) override {
    const std::vector<DrawingCell> drawn = cellsOf(cells);
    module_.addCells(document_, sheet, drawn.data(), drawn.size());
  }
  // The module's number is cast straight to WriteFailure, so both sides must number the failures
  // alike.
  WriteFailure finish() override { return static_cast<WriteFailure>(module_.finish(document_)); }
  WriteFailure failure() const override {
    return static_cast<WriteFailure>(module_.failure(document_));
  }

 private:
  const DrawingEntryPoints& module_;
  DrawingDocument* document_;
};

}  // namespace

// Doubles each ampersand, so "A&B" becomes "A&&B", which Excel prints as "A&B". Pass only the text
// itself: a code such as &L would be escaped too.
std::string headerText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    escaped.push_back(c);
    if (c == '&') escaped.push_back('&');
  }
  return escaped;
}

std::unique_ptr<WorkbookDocument> Renderers::openWorkbook(const std::string& path,
                                                          const WorkbookInfo& info) const {
  // The order of info.styles is kept, because cells name their style by its index.
  std::vector<DrawingCellStyle> styles;
  for (const CellStyle& style : info.styles) {
    styles.push_back({text(style.numberFormat), style.fontSize, style.bold ? 1 : 0,
                      style.shaded ? 1 : 0, style.heading ? 1 : 0, style.framed ? 1 : 0,
                      style.link ? 1 : 0, static_cast<int>(style.align)});
  }
  const DrawingWorkbook workbook = {documentInfo(info.properties), text(info.scratchDirectory),
                                    styles.size(), styles.data()};
  DrawingDocument* document = module_.openWorkbook(path.c_str(), &workbook);
  // A null document becomes a null result, which the caller must test; otherwise the
  // ModuleWorkbook takes over closing it.
  if (document == nullptr) return nullptr;
  return std::make_unique<ModuleWorkbook>(module_, document);
}

}  // namespace roofspan
