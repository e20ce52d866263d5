// The program's side of the drawing module: its C++ values handed over as the plain C
// types of render/drawing_abi.h, and its devices as write callbacks.
#include <algorithm>
#include <vector>

#include "platform/memory_device.h"
#include "render/document_info.h"
#include "render/renderers.h"

namespace roofspan {
namespace {

// Only points at the characters, so the string behind the view must outlive every use of the
// result. Never pass a temporary std::string whose result is kept beyond the same expression.
DrawingText text(std::string_view utf8) { return {utf8.data(), utf8.size()}; }

// The module's writes to one of the program's devices. Nothing the device throws may
// pass back through the module's C libraries: it is a failure of the write.
std::size_t writeToDevice(void* closure, const char* bytes, std::size_t size,
                          DrawingFailure* failure) {
  try {
    const WriteResult result = static_cast<OutputDevice*>(closure)->write(bytes, size);
    // *failure is set only for a short write: of 100 bytes with 60 taken, the module gets 60 and
    // the reason. After a full write it is left as it was.
    if (result.written < size) *failure = static_cast<DrawingFailure>(result.failure);
    return result.written;
  } catch (...) {
    *failure = static_cast<DrawingFailure>(WriteFailure::Other);
    // Nothing is counted as taken after an exception, even if the device had accepted some bytes
    // before throwing.
    return 0;
  }
}

// The parameter is a reference to the base class, so the closure holds an OutputDevice pointer
// even for a derived device; writeToDevice casts back to exactly that type. The device is not
// owned and must outlive the document that writes to it.
DrawingOutput outputTo(OutputDevice& out) { return {&out, &writeToDevice}; }

// Steps to the next sheet's file when the module asks for it. On failure *out stays unset, so the
// module may use it only after a return of 0. As in writeToDevice, no exception may leave.
DrawingFailure nextFile(void* closure, DrawingOutput* out) {
  try {
    OutputDevice* file = static_cast<OutputSequence*>(closure)->next();
    if (file == nullptr) return static_cast<DrawingFailure>(WriteFailure::Other);
    *out = outputTo(*file);
    return 0;
  } catch (...) {
    return static_cast<DrawingFailure>(WriteFailure::Other);
  }
}

// A plain cast, which holds only while WriteFailure and the numbers listed at DrawingFailure
// agree, 0 meaning written.
WriteFailure failureOf(DrawingFailure failure) { return static_cast<WriteFailure>(failure); }

// A document the module draws, closed with this.
class ModuleDocument {
 public:
  // Takes over a handle that must not be null; the open functions below return before building one
  // of these when the module gives them nullptr.
  ModuleDocument(const DrawingEntryPoints& module, DrawingDocument* document)
      : module_(module), document_(document) {}
  // Closes the handle whether or not finish() was called, so a document abandoned halfway is
  // released as well.
  ~ModuleDocument() { module_.close(document_); }
  // A copy would hold the same handle and close it a second time.
  ModuleDocument(const ModuleDocument&) = delete;
  ModuleDocument& operator=(const ModuleDocument&) = delete;

  WriteFailure finish() { return failureOf(module_.finish(document_)); }
  WriteFailure failure() const { return failureOf(module_.failure(document_)); }

 protected:
  // A reference, so the table of entry points must outlive every document opened through it.
  const DrawingEntryPoints& module_;
  DrawingDocument* document_;
};

// A document of printed pages. The module's side is inherited privately, so callers see only
// DocumentRenderer and cannot reach the handle.
class ModulePages final : public DocumentRenderer, ModuleDocument {
 public:
  using ModuleDocument::ModuleDocument;

  // Returns nothing, so the outcome of the module's call is not passed on here; the caller asks
  // failure() or finish() for it.
  void printPage(const Page& page) override {
    strikes_.clear();
    for (const Strike& strike : page.strikes) {
      strikes_.push_back(
          {strike.line, strike.column, strike.width, static_cast<std::uint32_t>(strike.character)});
    }
    module_.printPage(document_, strikes_.data(), strikes_.size());
  }
  // The base must be named: an unqualified finish() would call this override again without end.
  WriteFailure finish() override { return ModuleDocument::finish(); }
  WriteFailure failure() const override { return ModuleDocument::failure(); }

 private:
  std::vector<DrawingStrike> strikes_;  // one page's, their room kept from page to page
};

// The sheet's texts as the module takes them; they point into the sheet.
struct SheetTexts {
  // Fills every array before of() takes its address, since a later push_back could move the
  // elements and leave the pointers dangling. The texts stay in the sheet, which must neither
  // change nor go away while these are in use.
  explicit SheetTexts(const SheetData& sheet) {
    for (const auto& [label, value] : sheet.titleFields) {
      fieldLabels.push_back(text(label));
      fieldValues.push_back(text(value));
    }
    for (const SheetProperty& p : sheet.properties) {
      properties.push_back({text(p.label), text(p.value), text(p.unit)});
    }
    for (const std::string& line : sheet.basis) basis.push_back(text(line));
    for (const SheetColumn& c : sheet.columns) {
      columns.push_back({text(c.head), text(c.tag), c.sequence ? 1 : 0, c.width, c.left ? 1 : 0});
    }
    for (const SheetColumnGroup& g : sheet.groups) {
      groups.push_back({g.first, g.count, text(g.label)});
    }
    for (const std::string& cell : sheet.cells) cells.push_back(text(cell));
    for (const std::string& line : sheet.closing) closing.push_back(text(line));
    // The module reads one shade for each cell, but a sheet may carry fewer. With 10 cells and 3
    // shades the last 7 stay 0, unshaded; shades beyond the last cell are dropped.
    shaded.assign(sheet.cells.size(), 0);
    std::copy_n(sheet.shaded.begin(), std::min(sheet.shaded.size(), shaded.size()), shaded.begin());
  }

  // Filled by position, in the order of DrawingSheet's members. Many neighbours share a type, so
  // two swapped lines would still compile. The result points into both this object and the sheet,
  // and owns nothing.
  DrawingSheet of(const SheetData& sheet) const {
    return {text(sheet.title),
            text(sheet.section),
            fieldLabels.size(),
            fieldLabels.data(),
            fieldValues.data(),
            text(sheet.propertiesHeading),
            properties.size(),
            properties.data(),
            text(sheet.basisHeading),
            basis.size(),
            basis.data(),
            text(sheet.note),
            columns.size(),
            columns.data(),
            groups.size(),
            groups.data(),
            sheet.rows(),
            cells.data(),
            shaded.data(),
            sheet.rowsPerGroup,
            text(sheet.footer),
            text(sheet.outlineSection),
            text(sheet.outlineSheet),
            text(sheet.continued),
            text(sheet.noRows),
            text(sheet.separator),
            closing.size(),
            closing.data(),
            sheet.firstPage,
            sheet.documentPages,
            text(sheet.documentPage),
            documentInfo(sheet.document)};
  }

  // fieldLabels and fieldValues run in parallel and share one count, the number of title fields.
  std::vector<DrawingText> fieldLabels, fieldValues, basis, cells, closing;
  std::vector<DrawingProperty> properties;
  std::vector<DrawingColumn> columns;
  std::vector<DrawingColumnGroup> groups;
  std::vector<unsigned char> shaded;
};

// Serves both openSheets and openSheetFiles: the handle alone decides whether the sheets go into
// one document or each to its own file.
class ModuleSheets final : public SheetDocument, ModuleDocument {
 public:
  using ModuleDocument::ModuleDocument;

  void addSheet(const SheetData& sheet) override {
    // A named local, because drawn points into its arrays; a temporary would be gone before the
    // module reads them.
    const SheetTexts texts(sheet);
    const DrawingSheet drawn = texts.of(sheet);
    module_.addSheet(document_, &drawn);
  }
  void addContents(const ContentsPage& contents) override {
    // Holds the entries for the length of the module's call; their texts remain in contents.
    std::vector<DrawingContentsEntry> entries;
    entries.reserve(contents.entries.size());
    for (const ContentsEntry& entry : contents.entries) {
      entries.push_back(
          {text(entry.section), text(entry.detail), text(entry.table), entry.page, entry.target});
    }
    const DrawingContents drawn = {text(contents.title),
                                   text(contents.subtitle),
                                   text(contents.sectionHead),
                                   text(contents.detailHead),
                                   text(contents.tableHead),
                                   text(contents.pageHead),
                                   entries.size(),
                                   entries.data(),
                                   text(contents.footer),
                                   contents.page,
                                   contents.pages,
                                   contents.documentPages,
                                   text(contents.documentPage)};
    module_.addContents(document_, &drawn);
  }
  WriteFailure finish() override { return ModuleDocument::finish(); }
  WriteFailure failure() const override { return ModuleDocument::failure(); }
};

}  // namespace

std::unique_ptr<DocumentRenderer> Renderers::openPdf(OutputDevice& out) const {
  DrawingDocument* document = module_.openPages(outputTo(out));
  if (document == nullptr) return nullptr;
  return std::make_unique<ModulePages>(module_, document);
}

std::unique_ptr<SheetDocument> Renderers::openSheets(OutputDevice& out,
                                                     const DocumentProperties& properties) const {
  // Both info and its address end with this function, so the module can rely on them only during
  // the call.
  const DrawingDocumentInfo info = documentInfo(properties);
  DrawingDocument* document = module_.openSheets(outputTo(out), &info);
  if (document == nullptr) return nullptr;
  return std::make_unique<ModuleSheets>(module_, document);
}

// Takes no properties: each sheet brings its own, handed over with it by SheetTexts::of.
std::unique_ptr<SheetDocument> Renderers::openSheetFiles(OutputSequence& files) const {
  DrawingDocument* document = module_.openSheetFiles({&files, &nextFile});
  if (document == nullptr) return nullptr;
  return std::make_unique<ModuleSheets>(module_, document);
}

// Draws the whole chart into memory before returning. No font and a failed drawing both come back
// as nullopt, so the caller cannot tell them apart.
std::optional<std::string> Renderers::chartSvg(const ChartData& chart) const {
  std::vector<DrawingText> headings, governingHeadings;
  for (const std::string& heading : chart.headings) headings.push_back(text(heading));
  for (const std::string& heading : chart.governingHeadings) {
    governingHeadings.push_back(text(heading));
  }
  // The row count comes from the values: 12 of them under 4 headings make 3 rows. Governing arrays
  // go without a count of their own, so with 2 supports they must hold 3 x 2 = 6 values and 2
  // column numbers.
  const DrawingChart drawn = {text(chart.title),
                              text(chart.section),
                              text(chart.basis),
                              text(chart.sequenceLabel),
                              text(chart.valueLabel),
                              chart.sequenceLow,
                              chart.sequenceHigh,
                              chart.logarithmicValues ? 1 : 0,
                              headings.size(),
                              headings.data(),
                              chart.rows(),
                              chart.values.data(),
                              governingHeadings.size(),
                              governingHeadings.data(),
                              chart.governingColumns.data(),
                              chart.governing.data(),
                              text(chart.logarithmicNote),
                              text(chart.noRows)};
  MemoryDevice svg;
  if (module_.chartSvg(&drawn, outputTo(svg)) != 0) return std::nullopt;
  // bytes is a member, not a local variable, so without the move the return would copy the whole
  // drawing.
  return std::move(svg.bytes);
}

}  // namespace roofspan
