#pragma once

// What the program and the drawing module hand each other: plain C types only. The
// program links its C++ runtime in (a short scripted run would otherwise spend more on
// binding the shared runtime's symbols than on its report), the module uses the shared
// one with the libraries it is linked to; no object of either runtime (a string, a
// vector, an allocation, an exception) crosses between them. Every text is UTF-8, given
// with its size; every array with its length; a document is a handle the module owns.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace roofspan {

extern "C" {

// Raised with each change to anything below, so that a module of another build, which
// its identity check keeps out anyway, could not be called wrongly.
inline constexpr std::uint32_t kDrawingAbiVersion = 6;

// A write's outcome, as WriteFailure numbers it: 0 written, then NoSpace, AccessDenied,
// Other, Interrupted.
using DrawingFailure = int;

// Where a document's bytes go: write takes size bytes, returns how many it took and,
// when fewer, sets *failure.
struct DrawingOutput {
  void* closure;
  std::size_t (*write)(void* closure, const char* bytes, std::size_t size, DrawingFailure* failure);
};

// Where a document of sheets written each to a file of its own writes them: next sets
// *out to the output of the next sheet's file, in the order of the sheets, and returns
// 0; a failure when the file cannot be had, which the program has told.
struct DrawingFiles {
  void* closure;
  DrawingFailure (*next)(void* closure, DrawingOutput* out);
};

struct DrawingText {
  const char* bytes;
  std::size_t size;
};

// A character struck on a printed page (render/page.h's Strike).
struct DrawingStrike {
  int line;
  int column;
  int width;
  std::uint32_t character;
};

// A chart (ChartData): columns headings, rows x columns values, supports governing
// lines of rows x supports values.
struct DrawingChart {
  DrawingText title, section, basis, sequenceLabel, valueLabel;
  double sequenceLow, sequenceHigh;
  int logarithmicValues;
  std::size_t columns;
  const DrawingText* headings;
  std::size_t rows;
  const double* values;
  std::size_t supports;
  const DrawingText* governingHeadings;
  const std::size_t* governingColumns;
  const double* governing;
  DrawingText logarithmicNote, noRows;
};

struct DrawingProperty {
  DrawingText label, value, unit;
};

struct DrawingColumn {
  DrawingText head, tag;
  int sequence;
  double width;  // points; 0 for the sheet's own
  int left;      // values aligned left
};

struct DrawingColumnGroup {
  std::size_t first, count;
  DrawingText label;
};

// A document's properties (DocumentProperties).
struct DrawingDocumentInfo {
  DrawingText title, author, subject, keywords;
  // Seconds since 1970 (UTC), a PDF's /CreationDate and a workbook's; 0 for the time
  // of writing.
  std::int64_t created;
};

// A table sheet (SheetData): rows x columns cells and shades (non-zero: shaded).
struct DrawingSheet {
  DrawingText title, section;
  std::size_t titleFields;
  const DrawingText* fieldLabels;
  const DrawingText* fieldValues;
  DrawingText propertiesHeading;
  std::size_t properties;
  const DrawingProperty* property;
  DrawingText basisHeading;
  std::size_t basisLines;
  const DrawingText* basis;
  DrawingText note;
  std::size_t columns;
  const DrawingColumn* column;
  std::size_t groups;
  const DrawingColumnGroup* group;
  std::size_t rows;
  const DrawingText* cells;
  const unsigned char* shaded;
  std::size_t rowsPerGroup;
  DrawingText footer, outlineSection, outlineSheet;
  DrawingText continued, noRows, separator;
  std::size_t closingLines;
  const DrawingText* closing;
  std::size_t firstPage, documentPages;
  DrawingText documentPage;
  DrawingDocumentInfo document;
};

// One of a document's contents pages (ContentsPage).
struct DrawingContentsEntry {
  DrawingText section, detail, table;
  std::size_t page, target;
};

struct DrawingContents {
  DrawingText title, subtitle, sectionHead, detailHead, tableHead, pageHead;
  std::size_t entries;
  const DrawingContentsEntry* entry;
  DrawingText footer;
  std::size_t page, pages, documentPages;
  DrawingText documentPage;
};

// A workbook (workbook/workbook_data.h): the styles its cells refer to by index, its
// document properties, and each worksheet's cells in the order of their rows.
struct DrawingCellStyle {
  DrawingText numberFormat;
  double fontSize;
  int bold, shaded, heading, framed, link, align;
};

struct DrawingCell {
  std::uint32_t row, column;
  int kind;  // CellKind: 0 text, 1 number, 2 a link to the worksheet named target
  DrawingText text;
  double number;
  std::size_t style;
  DrawingText target;
};

struct DrawingWorkbook {
  DrawingDocumentInfo info;
  DrawingText scratchDirectory;  // where the library keeps its files until the end
  std::size_t styles;
  const DrawingCellStyle* style;
};

struct DrawingRowHeight {
  std::uint32_t row;
  double points;
};

struct DrawingWorksheet {
  DrawingText name;
  std::size_t columns;
  const double* columnWidths;
  std::size_t rowHeights;
  const DrawingRowHeight* rowHeight;
  std::size_t cells;
  const DrawingCell* cell;
  std::uint32_t frozenRows, frozenColumns, repeatFirst, repeatCount;
  DrawingText header, footer;
};

// A document being drawn (or a workbook being written), the module's own.
struct DrawingDocument;

// The module's entry points. The open functions return nullptr when no usable font is
// installed; chartSvg returns 0 when drawn, 1 without a font with Japanese characters,
// 2 when it failed otherwise. No function throws.
struct DrawingEntryPoints {
  std::uint32_t version;
  DrawingDocument* (*openPages)(DrawingOutput out);
  DrawingFailure (*printPage)(DrawingDocument* pages, const DrawingStrike* strikes,
                              std::size_t count);
  DrawingDocument* (*openSheets)(DrawingOutput out, const DrawingDocumentInfo* info);
  DrawingFailure (*addSheet)(DrawingDocument* sheets, const DrawingSheet* sheet);
  // A contents page of a document of sheets, the contents before its first sheet.
  DrawingFailure (*addContents)(DrawingDocument* sheets, const DrawingContents* contents);
  // Sheets added as to openSheets, each written as a document of its own to its file.
  DrawingDocument* (*openSheetFiles)(DrawingFiles files);
  // Writes the rest of the document; returns the first failure of its output.
  DrawingFailure (*finish)(DrawingDocument* document);
  DrawingFailure (*failure)(const DrawingDocument* document);
  void (*close)(DrawingDocument* document);
  int (*chartSvg)(const DrawingChart* chart, DrawingOutput out);
  // A workbook written to the file of that name when finished (the module's library
  // writes only to a named file); nullptr when it cannot be begun. Cells may be added
  // to a worksheet already added, by its place, in rows after its last.
  DrawingDocument* (*openWorkbook)(const char* path, const DrawingWorkbook* workbook);
  DrawingFailure (*addWorksheet)(DrawingDocument* workbook, const DrawingWorksheet* sheet);
  DrawingFailure (*addCells)(DrawingDocument* workbook, std::size_t sheet, const DrawingCell* cells,
                             std::size_t count);
};

using DrawingEntry = const DrawingEntryPoints* (*)();

}  // extern "C"

// Nothing with a constructor, a destructor or a virtual function may be added: it would
// be an object of one of the two runtimes.
template <typename... Types>
inline constexpr bool kPlainTypes = ((std::is_standard_layout_v<Types> &&
                                      std::is_trivially_copyable_v<Types>)&&...);
static_assert(kPlainTypes<DrawingOutput, DrawingFiles, DrawingText, DrawingStrike, DrawingChart,
                          DrawingProperty, DrawingColumn, DrawingColumnGroup, DrawingSheet,
                          DrawingContentsEntry, DrawingContents, DrawingDocumentInfo,
                          DrawingCellStyle, DrawingCell, DrawingWorkbook, DrawingRowHeight,
                          DrawingWorksheet, DrawingEntryPoints>);

inline constexpr const char* kDrawingEntryName = "roofspan_drawing";
inline constexpr const char* kDrawingModuleFile = "roofspan-render.so";

}  // namespace roofspan
