#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/device.h"
#include "platform/loadable_module.h"
#include "render/drawing_abi.h"
#include "render/drawing_data.h"
#include "render/page.h"
#include "workbook/workbook_data.h"

namespace roofspan {

// The Debian package that gives the printed pages their font.
inline constexpr const char* kPageFontPackage = "fonts-ipafont-gothic";

// A document of printed pages being drawn: each page is drawn as it comes, and the
// document is complete after finish().
class DocumentRenderer : public PageSink {
 public:
  // Writes the rest of the document; nothing can be added after it. Returns the first
  // failure of the output, as does failure() at any time.
  virtual WriteFailure finish() = 0;
  virtual WriteFailure failure() const = 0;
};

// A document of table sheets being drawn, each page written out as it is finished.
class SheetDocument {
 public:
  virtual ~SheetDocument() = default;
  // Draws the sheet's pages: a first page with the title block, then as many
  // continuation pages as its rows need, each repeating the column heads.
  virtual void addSheet(const SheetData& sheet) = 0;
  // Draws a contents page, each entry a link to its page; all of them before the first
  // sheet.
  virtual void addContents(const ContentsPage& contents) = 0;
  // Writes the rest of the document (outline, fonts, page tree); nothing can be added
  // after it. Returns the first failure of the output, as does failure() at any time.
  virtual WriteFailure finish() = 0;
  virtual WriteFailure failure() const = 0;
};

// A workbook being written to the file of a name, worksheet after worksheet; the file
// is whole after finish().
class WorkbookDocument {
 public:
  virtual ~WorkbookDocument() = default;
  virtual void addWorksheet(const Worksheet& sheet) = 0;
  // Cells added to the worksheet added at that place, in rows after its last.
  virtual void addCells(std::size_t sheet, const std::vector<WorkbookCell>& cells) = 0;
  // Writes the file; the first failure, as does failure() at any time.
  virtual WriteFailure finish() = 0;
  virtual WriteFailure failure() const = 0;
};

// The drawing services of the loadable module (cairo, Pango, fontconfig), through its
// entry points: loaded when a page or a chart is first drawn, so that a program that
// draws nothing does not pay for mapping those libraries at its start. Any number of
// threads may draw at once, each its own documents.
class Renderers {
 public:
  explicit Renderers(const DrawingEntryPoints& module) : module_(module) {}

  // A PDF document written to out; nullptr when no usable font is installed.
  std::unique_ptr<DocumentRenderer> openPdf(OutputDevice& out) const;
  // The chart as an SVG document; none when no font with Japanese characters is
  // installed, as its texts are Japanese.
  std::optional<std::string> chartSvg(const ChartData& chart) const;
  // A PDF document of table sheets written to out, A4 portrait; nullptr when no usable
  // font is installed.
  std::unique_ptr<SheetDocument> openSheets(OutputDevice& out,
                                            const DocumentProperties& properties) const;
  // Table sheets each a PDF document of its own, written to the next of files, one a
  // sheet in their order (some together, once drawn); nullptr as above.
  std::unique_ptr<SheetDocument> openSheetFiles(OutputSequence& files) const;
  // A workbook written to the file called path when finished; nullptr when it cannot be
  // begun.
  std::unique_ptr<WorkbookDocument> openWorkbook(const std::string& path,
                                                 const WorkbookInfo& info) const;

 private:
  const DrawingEntryPoints& module_;
};

// What the module is loaded to draw: the address space its libraries take to start
// differs (Pango's threads, cairo's surfaces).
enum class Drawing { Pages, Chart };  // table sheets are pages

// The module's renderers, loaded once for the process; nullptr and the reason when it
// cannot be loaded: the module missing, damaged or from another build, or too little
// address space left under ulimit -v for its libraries to start (they end the program
// when a thread or an allocation fails, rather than say so).
struct RenderersLoad {
  const Renderers* renderers = nullptr;
  std::string error;
};
RenderersLoad loadRenderers(Drawing drawing);

// The drawing module as it was built with this program; generated at build time.
extern const ModuleIdentity kRenderModuleIdentity;

}  // namespace roofspan
