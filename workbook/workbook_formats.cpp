/*
 * Makes XLSX workbooks of a single table or of a whole catalogue. Both open a workbook on a
 * scratch file, add worksheets, finish it and copy the file to an output device: a buffer in
 * memory for one table, the caller's device for a catalogue. The catalogue's contents sheet is
 * added first, as sheet 0, and gains a row with each table's worksheet. A workbook that cannot be
 * opened, finished or read back raises a DrawingFault.
 */
#include "workbook/workbook_formats.h"

#include "commands/document_properties.h"
#include "commands/drawing_fault.h"
#include "platform/local_date.h"
#include "platform/memory_device.h"
#include "platform/scratch_file.h"
#include "render/renderers.h"
#include "workbook/table_worksheet.h"

namespace roofspan {
namespace {

constexpr std::string_view kContentsName = "目次";

// A workbook being written to a scratch file of its own: the library writes only to a
// named file.
struct OpenWorkbook {
  // Declared before the document so that it is destroyed after it: the document is closed while
  // its file object still exists.
  std::unique_ptr<ScratchFile> file;
  std::unique_ptr<WorkbookDocument> document;
};

OpenWorkbook openWorkbook(const DocumentProperties& properties) {
  RenderersLoad drawing = loadRenderers(Drawing::Pages);
  if (drawing.renderers == nullptr) {
    throw DrawingFault("the workbook cannot be written: " + drawing.error, false);
  }
  auto file = std::make_unique<ScratchFile>();
  // An empty path means that the scratch file could not be made; its error says why.
  if (file->path().empty()) {
    throw DrawingFault("the workbook cannot be written: a temporary file in " +
                           ScratchFile::directory() + ": " + file->error(),
                       false);
  }
  WorkbookInfo info = tableWorkbookInfo(properties);
  // The library's own temporary files go to the same directory as the scratch file.
  info.scratchDirectory = ScratchFile::directory();
  std::unique_ptr<WorkbookDocument> document = drawing.renderers->openWorkbook(file->path(), info);
  if (document == nullptr) throw DrawingFault("the workbook cannot be begun", false);
  return {std::move(file), std::move(document)};
}

// Finishes the workbook and copies it to out; the failure of the copy, or Other when
// the workbook could not be written whole.
void finishInto(OpenWorkbook& workbook, OutputDevice& out) {
  // The workbook must be finished before the copy, since closing it is what completes the file.
  if (workbook.document->finish() != WriteFailure::None) {
    throw DrawingFault("the workbook cannot be written whole in " + ScratchFile::directory(),
                       false);
  }
  // Throws only when copyTo gives Other and the scratch file itself has an error to report.
  if (workbook.file->copyTo(out) == WriteFailure::Other && !workbook.file->error().empty()) {
    throw DrawingFault("the workbook cannot be read back: " + workbook.file->error(), false);
  }
}

// The suffix of a table's worksheet name: " スパン", " 荷重".
std::string sheetSuffix(const TableSpec& table) {
  return " " + std::string(table.chart.sequenceName.ja);
}

class WorkbookWriter final : public CatalogWriter {
 public:
  // The title is bound before the workbook is opened, in the order the members are declared,
  // because the workbook's properties are made from it.
  WorkbookWriter(OutputDevice& out, const CatalogPlan& plan)
      : out_(out), title_(plan.options.title), workbook_(openWorkbook(catalogProperties(title_))) {
    Worksheet contents;
    // Taken before any table's name, so that no table's worksheet can be given it.
    contents.name = names_.add(kContentsName, "");
    contents.columnWidths = {24, 8, 36, 30};
    contents.cells = {
        {0, 0, CellKind::Text, "折板の荷重・スパン表　目次", 0, kTitleStyle, {}},
        {2, 0, CellKind::Text, "製品・断面", 0, kHeadStyle, {}},
        {2, 1, CellKind::Text, "t (mm)", 0, kHeadStyle, {}},
        {2, 2, CellKind::Text, "表", 0, kHeadStyle, {}},
        {2, 3, CellKind::Text, "シート", 0, kHeadStyle, {}},
    };
    if (!title_.project.empty()) {
      // Goes in after the title's cell, which keeps the cells in the order of their rows: 0, 1,
      // then the heads in 2.
      contents.cells.insert(contents.cells.begin() + 1,
                            {1, 0, CellKind::Text, "工事名　" + title_.project, 0, 0, {}});
    }
    // With kFirstEntry at 3, rows 0 to 2 stay on screen and row 2, the heads, is printed on every
    // page.
    contents.frozenRows = kFirstEntry;
    contents.repeatFirst = kFirstEntry - 1;
    contents.repeatCount = 1;
    contents.footer = "&L" + headerText(title_.date) + "&R&P / &N";
    workbook_.document->addWorksheet(contents);
  }

  // The name is made once and serves as the worksheet's name, the link's text and its target, so
  // the link matches even when the name was shortened or numbered. The first table is entered in
  // row 3, the next in row 4; rows only grow, as the writer needs.
  void add(const TableModel& model, bool) override {
    const std::string name = names_.add(model.nameUtf8, sheetSuffix(*model.table));
    workbook_.document->addWorksheet(tableWorksheet(model, title_, name));
    const std::uint32_t row = kFirstEntry + entries_++;
    workbook_.document->addCells(
        0, {{row, 0, CellKind::Text, model.nameUtf8, 0, kFramedNameStyle, {}},
            {row,
             1,
             CellKind::Number,
             {},
             printedNumber(model.thickness.text),
             numberStyle(2, false),
             {}},
            {row, 2, CellKind::Text, std::string(model.table->title), 0, kFramedNameStyle, {}},
            {row, 3, CellKind::Link, name, 0, kLinkStyle, name}});
  }

  bool finish() override {
    finishInto(workbook_, out_);
    return true;
  }

 private:
  static constexpr std::uint32_t kFirstEntry = 3;

  OutputDevice& out_;
  // Refers into the plan given to the constructor, so the plan must outlive the writer.
  const SheetTitle& title_;
  SheetNames names_;
  OpenWorkbook workbook_;
  std::uint32_t entries_ = 0;
};

}  // namespace

std::string tableXlsx(const TableModel& model, const FormatOptions& options) {
  // The sheet's date and the workbook's are one, today's when none is given.
  SheetTitle title = options.title;
  if (title.date.empty()) title.date = todaysDate();
  OpenWorkbook workbook = openWorkbook(tableProperties(model, title));
  SheetNames names;
  workbook.document->addWorksheet(
      tableWorksheet(model, title, names.add(model.nameUtf8, sheetSuffix(*model.table))));
  MemoryDevice bytes;
  finishInto(workbook, bytes);
  return std::move(bytes.bytes);
}

std::unique_ptr<CatalogWriter> catalogXlsx(OutputDevice& out, const CatalogPlan& plan) {
  return std::make_unique<WorkbookWriter>(out, plan);
}

}  // namespace roofspan
