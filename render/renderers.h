#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "platform/loadable_module.h"
#include "render/page.h"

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

// What a chart shows, worked out before it is drawn: the lines are the columns after
// the first of the rows, over column 0, drawn thin, and each support's governing
// values, drawn bold over them in the colour of the support's first criterion
// (governingColumns). A value that is no true number is NaN and leaves a gap in its
// line.
struct ChartData {
  std::string title;  // UTF-8, as are all the texts
  std::string section;
  std::string basis;          // the line under the section
  std::string sequenceLabel;  // the horizontal axis, with its unit
  std::string valueLabel;     // the vertical axis, with its unit but no closing parenthesis
  double sequenceLow = 0;     // the horizontal axis of a chart without rows
  double sequenceHigh = 1;
  bool logarithmicValues = false;              // values of several orders of magnitude
  std::vector<std::string> headings;           // one a column, the sequence's first
  std::vector<double> values;                  // row by row, a value for each column
  std::vector<std::string> governingHeadings;  // one a support
  std::vector<std::size_t> governingColumns;   // whose colour each support's line takes
  std::vector<double> governing;               // row by row, a value for each support

  std::size_t rows() const { return headings.empty() ? 0 : values.size() / headings.size(); }
  double value(std::size_t row, std::size_t column) const {
    return values[row * headings.size() + column];
  }
  double governingValue(std::size_t row, std::size_t support) const {
    return governing[row * governingHeadings.size() + support];
  }
};

// One column of a table sheet: its heads, and whether it is the table's sequence, the
// same rows of values on every sheet of the table (drawn once for the document where
// they recur).
struct SheetColumn {
  std::string head;  // UTF-8, as are all the sheet's texts: 単純梁
  std::string tag;   // the line under the head: (L/300); may be empty
  bool sequence = false;
};

// One of the section's properties: "断面二次モーメント Ix =", "200.00", "cm⁴/m".
struct SheetProperty {
  std::string label;
  std::string value;
  std::string unit;
};

// A head over neighbouring columns: 許容荷重 (kg/m²) over the five criteria. A group of
// one column stands in for that column's own heads.
struct SheetColumnGroup {
  std::size_t first = 0;
  std::size_t count = 1;
  std::string label;
};

// What a table sheet shows, worked out before it is drawn. Superscript digits (cm⁴/m,
// 10⁶) may be used in any text: they are drawn as raised small digits where the font
// lacks them.
struct SheetData {
  std::string title;    // the table's title
  std::string section;  // the section's name, on every page; may be empty
  std::vector<std::pair<std::string, std::string>> titleFields;  // label and value
  std::string propertiesHeading;
  std::vector<SheetProperty> properties;  // the section's, one a line
  std::string basisHeading;
  std::vector<std::string> basis;  // the design basis, one statement a line
  std::string note;                // one line under both blocks
  std::vector<SheetColumn> columns;
  std::vector<SheetColumnGroup> groups;        // covering every column once, in order
  std::vector<std::vector<std::string>> rows;  // each a text per column, right-aligned
  // The cells shaded as governing, row by row: bit c for column c; none where it has
  // fewer rows.
  std::vector<std::uint32_t> shadedCells;
  std::size_t rowsPerGroup = 5;  // a rule after every so many rows; pages break there
  std::string footer;            // what identifies a loose page, beside "k / n"
  // The document's outline: a new entry at this sheet's first page when outlineSection
  // is not empty, and this sheet's entry under the latest section entry when
  // outlineSheet is not empty.
  std::string outlineSection;
  std::string outlineSheet;
};

// A document of table sheets being drawn, each page written out as it is finished.
class SheetDocument {
 public:
  virtual ~SheetDocument() = default;
  // Draws the sheet's pages: a first page with the title block, then as many
  // continuation pages as its rows need, each repeating the column heads.
  virtual void addSheet(const SheetData& sheet) = 0;
  // Writes the rest of the document (outline, fonts, page tree); nothing can be added
  // after it. Returns the first failure of the output, as does failure() at any time.
  virtual WriteFailure finish() = 0;
  virtual WriteFailure failure() const = 0;
};

// The drawing services of the loadable module (cairo, Pango, fontconfig): loaded when
// a page or a chart is first drawn, so that a program that draws nothing does not pay
// for mapping those libraries at its start.
class Renderers {
 public:
  // A PDF document written to out; nullptr when no usable font is installed.
  virtual std::unique_ptr<DocumentRenderer> openPdf(OutputDevice& out) = 0;
  // The chart as an SVG document; none when no font with Japanese characters is
  // installed, as its texts are Japanese.
  virtual std::optional<std::string> chartSvg(const ChartData& chart) = 0;
  // A PDF document of table sheets written to out, A4 portrait; nullptr when no usable
  // font is installed.
  virtual std::unique_ptr<SheetDocument> openSheets(OutputDevice& out) = 0;

 protected:
  ~Renderers() = default;
};

// What the module is loaded to draw: the address space its libraries take to start
// differs (Pango's threads, cairo's surfaces).
enum class Drawing { Pages, Chart };  // table sheets are pages

// The module's renderers, loaded once; nullptr and the reason when it cannot be loaded:
// the module missing, damaged or from another build, or too little address space left
// under ulimit -v for its libraries to start (they end the program when a thread or an
// allocation fails, rather than say so).
struct RenderersLoad {
  Renderers* renderers = nullptr;
  std::string error;
};
RenderersLoad loadRenderers(Drawing drawing);

// The drawing module as it was built with this program; generated at build time.
extern const ModuleIdentity kRenderModuleIdentity;

// The module's one entry point; the object it returns lives as long as the process.
extern "C" {
using RenderersFactory = Renderers* (*)();
}
inline constexpr const char* kRenderersFactoryName = "roofspan_renderers";
inline constexpr const char* kRenderersModuleFile = "roofspan-render.so";

}  // namespace roofspan
