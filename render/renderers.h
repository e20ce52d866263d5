#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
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

// What a chart shows, worked out before it is drawn: the lines are columns 1 to 5 of
// the rows, over column 0, drawn thin, and each support's governing values, drawn bold
// over them in the colour of the support's first criterion (governingColumns). A value
// that is no true number is NaN and leaves a gap in its line.
inline constexpr std::size_t kChartColumns = 6;
inline constexpr std::size_t kChartSupports = 3;
struct ChartData {
  std::string title;  // UTF-8, as are all the texts
  std::string section;
  std::string basis;          // the line under the section
  std::string sequenceLabel;  // the horizontal axis, with its unit
  std::string valueLabel;     // the vertical axis, with its unit but no closing parenthesis
  double sequenceLow = 0;     // the horizontal axis of a chart without rows
  double sequenceHigh = 1;
  bool logarithmicValues = false;  // values of several orders of magnitude
  std::array<std::string, kChartColumns> headings;
  std::vector<std::array<double, kChartColumns>> rows;
  std::array<std::string, kChartSupports> governingHeadings;
  std::array<std::size_t, kChartSupports> governingColumns{};  // whose colour each takes
  std::vector<std::array<double, kChartSupports>> governing;   // row by row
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

 protected:
  ~Renderers() = default;
};

// What the module is loaded to draw: the address space its libraries take to start
// differs (Pango's threads, cairo's surfaces).
enum class Drawing { Pages, Chart };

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
