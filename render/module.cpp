// The loadable drawing module's entry point: cairo's PDF and SVG surfaces, Pango and
// fontconfig are linked into this module only.
#include "render/chart_drawing.h"
#include "render/pdf_renderer.h"
#include "render/renderers.h"
#include "render/table_sheet.h"

namespace roofspan {
namespace {

class ModuleRenderers final : public Renderers {
 public:
  std::unique_ptr<DocumentRenderer> openPdf(OutputDevice& out) override {
    return PdfRenderer::open(out);
  }
  std::optional<std::string> chartSvg(const ChartData& chart) override {
    return drawChartSvg(chart);
  }
  std::unique_ptr<SheetDocument> openSheets(OutputDevice& out) override {
    return TableSheetRenderer::open(out);
  }
};

}  // namespace
}  // namespace roofspan

extern "C" [[gnu::visibility("default")]] roofspan::Renderers* roofspan_renderers() {
  static roofspan::ModuleRenderers renderers;
  return &renderers;
}
