// The loadable drawing module's entry points: cairo's PDF and SVG surfaces, Pango and
// fontconfig are linked into this module only. What the program hands over, in the
// plain C types of render/drawing_abi.h, is made into this module's own values here; no
// exception leaves it.
#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "render/chart_drawing.h"
#include "render/drawing_abi.h"
#include "render/pdf_renderer.h"
#include "render/sheet_files.h"
#include "render/table_sheet.h"
#include "workbook/xlsx_writer.h"

namespace roofspan {
namespace {

// Copies by length, so the bytes need no terminating zero and may hold zeros, and the string does
// not depend on the caller's buffer afterwards.
std::string textOf(DrawingText text) { return {text.bytes, text.size}; }

// The program's device behind the write callback it gave.
class CallbackDevice final : public OutputDevice {
 public:
  explicit CallbackDevice(DrawingOutput out) : out_(out) {}
  // Starts the failure at 0, so a callback that reports nothing yields code 0. The count goes back
  // as the callback gave it: a short write is for the caller to notice by comparing it with size,
  // as chartSvg() does.
  WriteResult write(const char* bytes, std::size_t size) override {
    DrawingFailure failure = 0;
    const std::size_t written = out_.write(out_.closure, bytes, size, &failure);
    // A plain cast both here and on the way out, so the numbers of WriteFailure and of the C
    // interface's failure codes have to agree.
    return {written, static_cast<WriteFailure>(failure)};
  }

 private:
  // Held by value and not const, since CallbackFiles::next() assigns a new device over the old
  // one.
  DrawingOutput out_;
};

// What the entry points that return a DrawingFailure answer when an exception was caught, whatever
// its kind.
constexpr DrawingFailure kFailed = static_cast<DrawingFailure>(WriteFailure::Other);

DocumentProperties propertiesOf(const DrawingDocumentInfo& info) {
  return {textOf(info.title), textOf(info.author), textOf(info.subject), textOf(info.keywords),
          info.created};
}

// The program's files behind the callback it gave, each file's device kept until the
// next is asked for.
class CallbackFiles final : public OutputSequence {
 public:
  // The device starts out with an empty output and is not to be written to before next() has
  // replaced it.
  explicit CallbackFiles(DrawingFiles files) : files_(files), file_(DrawingOutput{}) {}
  OutputDevice* next() override {
    DrawingOutput out{};
    // Any result but 0 means there is no further file; the device of the file before then stays as
    // it was.
    if (files_.next(files_.closure, &out) != 0) return nullptr;
    // The same object is used for each file, so a pointer from an earlier next() writes to the new
    // file from here on. A user must be done with one file before asking for the next.
    file_ = CallbackDevice(out);
    return &file_;
  }

 private:
  DrawingFiles files_;
  CallbackDevice file_;
};

// Builds the sheet from the caller's counted arrays: each count gives the length of the array or
// arrays beside it. The arrays are read during this call alone, and a count of 0 leaves its list
// empty without touching the array.
SheetData sheetOf(const DrawingSheet& drawn) {
  SheetData sheet;
  sheet.title = textOf(drawn.title);
  sheet.section = textOf(drawn.section);
  // Labels and values are two parallel arrays, both of titleFields entries.
  for (std::size_t i = 0; i < drawn.titleFields; ++i) {
    sheet.titleFields.emplace_back(textOf(drawn.fieldLabels[i]), textOf(drawn.fieldValues[i]));
  }
  sheet.propertiesHeading = textOf(drawn.propertiesHeading);
  for (std::size_t i = 0; i < drawn.properties; ++i) {
    const DrawingProperty& p = drawn.property[i];
    sheet.properties.push_back({textOf(p.label), textOf(p.value), textOf(p.unit)});
  }
  sheet.basisHeading = textOf(drawn.basisHeading);
  for (std::size_t i = 0; i < drawn.basisLines; ++i) sheet.basis.push_back(textOf(drawn.basis[i]));
  sheet.note = textOf(drawn.note);
  for (std::size_t i = 0; i < drawn.columns; ++i) {
    const DrawingColumn& c = drawn.column[i];
    // The C interface carries its flags as numbers; the comparison with 0 makes bools of them,
    // here and for the chart's logarithmic values.
    sheet.columns.push_back({textOf(c.head), textOf(c.tag), c.sequence != 0, c.width, c.left != 0});
  }
  for (std::size_t i = 0; i < drawn.groups; ++i) {
    const DrawingColumnGroup& g = drawn.group[i];
    sheet.groups.push_back({g.first, g.count, textOf(g.label)});
  }
  // Cells and shading are flat arrays of the same length: 3 rows of 4 columns read 12 texts and 12
  // shading flags. A caller that gives fewer of either has memory read past its end.
  const std::size_t cells = drawn.rows * drawn.columns;
  for (std::size_t i = 0; i < cells; ++i) sheet.cells.push_back(textOf(drawn.cells[i]));
  sheet.shaded.assign(drawn.shaded, drawn.shaded + cells);
  sheet.rowsPerGroup = drawn.rowsPerGroup;
  sheet.footer = textOf(drawn.footer);
  sheet.outlineSection = textOf(drawn.outlineSection);
  sheet.outlineSheet = textOf(drawn.outlineSheet);
  sheet.continued = textOf(drawn.continued);
  sheet.noRows = textOf(drawn.noRows);
  sheet.separator = textOf(drawn.separator);
  for (std::size_t i = 0; i < drawn.closingLines; ++i) {
    sheet.closing.push_back(textOf(drawn.closing[i]));
  }
  sheet.firstPage = drawn.firstPage;
  sheet.documentPages = drawn.documentPages;
  sheet.documentPage = textOf(drawn.documentPage);
  sheet.document = propertiesOf(drawn.document);
  return sheet;
}

// Copies a chart as sheetOf() does a sheet. The lengths come from three counts: with 10 rows, 3
// columns and 2 supports it reads 3 headings, 30 values, 2 governing headings, 2 governing columns
// and 20 governing entries.
ChartData chartOf(const DrawingChart& drawn) {
  ChartData chart;
  chart.title = textOf(drawn.title);
  chart.section = textOf(drawn.section);
  chart.basis = textOf(drawn.basis);
  chart.sequenceLabel = textOf(drawn.sequenceLabel);
  chart.valueLabel = textOf(drawn.valueLabel);
  chart.sequenceLow = drawn.sequenceLow;
  chart.sequenceHigh = drawn.sequenceHigh;
  chart.logarithmicValues = drawn.logarithmicValues != 0;
  for (std::size_t c = 0; c < drawn.columns; ++c)
    chart.headings.push_back(textOf(drawn.headings[c]));
  chart.values.assign(drawn.values, drawn.values + drawn.rows * drawn.columns);
  for (std::size_t s = 0; s < drawn.supports; ++s) {
    chart.governingHeadings.push_back(textOf(drawn.governingHeadings[s]));
  }
  chart.governingColumns.assign(drawn.governingColumns, drawn.governingColumns + drawn.supports);
  chart.governing.assign(drawn.governing, drawn.governing + drawn.rows * drawn.supports);
  chart.logarithmicNote = textOf(drawn.logarithmicNote);
  chart.noRows = textOf(drawn.noRows);
  return chart;
}

}  // namespace
}  // namespace roofspan

// A document is the device it writes to and the renderer of its kind, or a workbook.
struct roofspan::DrawingDocument {
  // Both the device and the files are members whichever way a document is opened; the one not
  // asked for gets an empty output and stays unused.
  explicit DrawingDocument(DrawingOutput out) : device(out), files(DrawingFiles{}) {}
  explicit DrawingDocument(DrawingFiles out) : device(DrawingOutput{}), files(out) {}
  // Declared before the renderers, which are opened on it or on files: members are destroyed in
  // reverse order, so the renderers go first and their output is still there while they do.
  CallbackDevice device;
  CallbackFiles files;
  // Each open function fills one of these four pointers and leaves the others null. That pointer
  // is the document's kind: finish(), failure() and addSheet() test them to find whom to call.
  std::unique_ptr<PdfRenderer> pages;
  std::unique_ptr<TableSheetRenderer> sheets;
  std::unique_ptr<XlsxWriter> workbook;
  std::unique_ptr<SheetFilesRenderer> sheetFiles;
  Page page;  // the page being printed, its room kept from page to page
};

namespace roofspan {
namespace {

// The document is made first so that the renderer gets the device at its lasting address on the
// heap. Ownership passes to the caller at release(); when the renderer does not open or something
// throws, the unique_ptr deletes the document and the caller gets nullptr.
DrawingDocument* openPages(DrawingOutput out) noexcept {
  try {
    auto document = std::make_unique<DrawingDocument>(out);
    document->pages = PdfRenderer::open(document->device);
    return document->pages == nullptr ? nullptr : document.release();
  } catch (...) {
    return nullptr;
  }
}

// For documents from openPages(): the pages pointer is used untested. The result is the renderer's
// failure state after this page.
DrawingFailure printPage(DrawingDocument* document, const DrawingStrike* strikes,
                         std::size_t count) noexcept {
  try {
    Page& page = document->page;
    page.strikes.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const DrawingStrike& s = strikes[i];
      page.strikes.push_back({s.line, s.column, s.width, static_cast<char32_t>(s.character)});
    }
    document->pages->printPage(page);
    return static_cast<DrawingFailure>(document->pages->failure());
  } catch (...) {
    return kFailed;
  }
}

DrawingDocument* openSheets(DrawingOutput out, const DrawingDocumentInfo* info) noexcept {
  try {
    auto document = std::make_unique<DrawingDocument>(out);
    // The properties are converted before the renderer is opened, so an exception from copying
    // them also ends in nullptr.
    document->sheets = TableSheetRenderer::open(document->device, propertiesOf(*info));
    return document->sheets == nullptr ? nullptr : document.release();
  } catch (...) {
    return nullptr;
  }
}

// As openSheets(), but the renderer gets the sequence of files instead of one device, and no
// document properties: each sheet brings its own in sheetOf().
DrawingDocument* openSheetFiles(DrawingFiles files) noexcept {
  try {
    auto document = std::make_unique<DrawingDocument>(files);
    document->sheetFiles = SheetFilesRenderer::open(document->files);
    return document->sheetFiles == nullptr ? nullptr : document.release();
  } catch (...) {
    return nullptr;
  }
}

// Serves both kinds of sheet document. The one with a file sequence is tested for; otherwise the
// document must come from openSheets().
DrawingFailure addSheet(DrawingDocument* document, const DrawingSheet* sheet) noexcept {
  try {
    if (document->sheetFiles) {
      document->sheetFiles->addSheet(sheetOf(*sheet));
      return static_cast<DrawingFailure>(document->sheetFiles->failure());
    }
    document->sheets->addSheet(sheetOf(*sheet));
    return static_cast<DrawingFailure>(document->sheets->failure());
  } catch (...) {
    return kFailed;
  }
}

// For documents from openSheets() alone; one from openSheetFiles() has no renderer in sheets.
DrawingFailure addContents(DrawingDocument* document, const DrawingContents* drawn) noexcept {
  try {
    // Filled by position, so the order here must follow the fields of ContentsPage. The empty
    // braces stand for the entries, which the loop below adds.
    ContentsPage contents{textOf(drawn->title),
                          textOf(drawn->subtitle),
                          textOf(drawn->sectionHead),
                          textOf(drawn->detailHead),
                          textOf(drawn->tableHead),
                          textOf(drawn->pageHead),
                          {},
                          textOf(drawn->footer),
                          drawn->page,
                          drawn->pages,
                          drawn->documentPages,
                          textOf(drawn->documentPage)};
    for (std::size_t i = 0; i < drawn->entries; ++i) {
      const DrawingContentsEntry& entry = drawn->entry[i];
      contents.entries.push_back({textOf(entry.section), textOf(entry.detail), textOf(entry.table),
                                  entry.page, entry.target});
    }
    document->sheets->addContents(contents);
    return static_cast<DrawingFailure>(document->sheets->failure());
  } catch (...) {
    return kFailed;
  }
}

DrawingFailure finish(DrawingDocument* document) noexcept {
  try {
    // Tests the kinds in turn and takes sheets when none of the others is set. A new kind of
    // document needs a branch here and in failure().
    const WriteFailure failure = document->pages        ? document->pages->finish()
                                 : document->workbook   ? document->workbook->finish()
                                 : document->sheetFiles ? document->sheetFiles->finish()
                                                        : document->sheets->finish();
    return static_cast<DrawingFailure>(failure);
  } catch (...) {
    return kFailed;
  }
}

DrawingFailure failure(const DrawingDocument* document) noexcept {
  const WriteFailure failure = document->pages        ? document->pages->failure()
                               : document->workbook   ? document->workbook->failure()
                               : document->sheetFiles ? document->sheetFiles->failure()
                                                      : document->sheets->failure();
  return static_cast<DrawingFailure>(failure);
}

// The writer takes a path and not a device, so the document's own output is left empty. The
// workbook description goes to the writer as it came, with no conversion here.
DrawingDocument* openWorkbook(const char* path, const DrawingWorkbook* workbook) noexcept {
  try {
    auto document = std::make_unique<DrawingDocument>(DrawingOutput{nullptr, nullptr});
    document->workbook = XlsxWriter::open(path, *workbook);
    return document->workbook == nullptr ? nullptr : document.release();
  } catch (...) {
    return nullptr;
  }
}

DrawingFailure addWorksheet(DrawingDocument* document, const DrawingWorksheet* sheet) noexcept {
  try {
    document->workbook->addWorksheet(*sheet);
    return static_cast<DrawingFailure>(document->workbook->failure());
  } catch (...) {
    return kFailed;
  }
}

// The sheet number and the cells pass straight through to the writer; the document must come from
// openWorkbook().
DrawingFailure addCells(DrawingDocument* document, std::size_t sheet, const DrawingCell* cells,
                        std::size_t count) noexcept {
  try {
    document->workbook->addCells(sheet, cells, count);
    return static_cast<DrawingFailure>(document->workbook->failure());
  } catch (...) {
    return kFailed;
  }
}

// Takes back the ownership that the open functions released, so it is called once for a document.
// A null pointer does nothing.
void close(DrawingDocument* document) noexcept { delete document; }

// Returns codes of its own, not a DrawingFailure: 0 when the drawing is written, 1 when there is
// nothing drawn, 2 when the write fell short or something threw.
int chartSvg(const DrawingChart* chart, DrawingOutput out) noexcept {
  try {
    std::optional<std::string> svg = drawChartSvg(chartOf(*chart));
    if (!svg) return 1;
    CallbackDevice device(out);
    // The whole drawing goes out in one write, and any count short of its size is a failure; the
    // device's own failure code is dropped.
    return device.write(svg->data(), svg->size()).written == svg->size() ? 0 : 2;
  } catch (...) {
    return 2;
  }
}

// Designated initializers have to stand in the order the struct declares its fields. The table is
// a constant of the module, so the pointer handed out is good for as long as the module stays
// loaded.
constexpr DrawingEntryPoints kEntryPoints = {
    .version = kDrawingAbiVersion,
    .openPages = &openPages,
    .printPage = &printPage,
    .openSheets = &openSheets,
    .addSheet = &addSheet,
    .addContents = &addContents,
    .openSheetFiles = &openSheetFiles,
    .finish = &finish,
    .failure = &failure,
    .close = &close,
    .chartSvg = &chartSvg,
    .openWorkbook = &openWorkbook,
    .addWorksheet = &addWorksheet,
    .addCells = &addCells,
};

}  // namespace
}  // namespace roofspan

// C linkage keeps the name unmangled, so that it can be looked up by name, and the visibility
// attribute exports it even when the build hides symbols by default.
extern "C" [[gnu::visibility("default")]] const roofspan::DrawingEntryPoints* roofspan_drawing() {
  return &roofspan::kEntryPoints;
}
