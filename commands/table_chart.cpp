#include "commands/table_chart.h"

#include <limits>

#include "commands/format_fields.h"
#include "platform/message_text.h"
#include "render/renderers.h"

namespace roofspan {
namespace {

static_assert(kChartColumns == kTableColumns);
static_assert(kChartSupports == kSupports);

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A cell as a point of its line: a load held at the integer's limit is none.
double chartValue(const TableModel& model, std::size_t r, std::size_t c) {
  if (model.printed[r][c].saturated) return kNoValue;
  return cellNumber(model.table->columns[c], model.rows[r][c]);
}

// The chart's texts and values, in the units of the table's columns.
ChartData chartData(const TableModel& model) {
  const TableSpec& table = *model.table;
  const DesignBasis& basis = model.run.basis;
  ChartData chart;
  chart.title = table.title;
  chart.section = sectionLine(sectionText(model.section));
  chart.basis = basisLine(basis);
  const ChartSpec& axes = table.chart;
  chart.sequenceLabel = std::string(axes.sequenceName) + " (" +
                        std::string(columnUnit(table.columns[0], basis.units)) + ")";
  chart.valueLabel =
      std::string(axes.valueName) + " (" + std::string(columnUnit(table.columns[1], basis.units));
  chart.sequenceLow = axes.sequenceLow;
  chart.sequenceHigh = axes.sequenceHigh;
  chart.logarithmicValues = axes.logarithmicValues;
  for (std::size_t c = 0; c < kTableColumns; ++c)
    chart.headings[c] = columnHeading(table.columns[c], basis);
  for (std::size_t s = 0; s < kSupports; ++s) {
    chart.governingHeadings[s] = governingHeading(table.supports[s]);
    chart.governingColumns[s] = table.supports[s].deflection;
  }
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    std::array<double, kChartColumns>& values = chart.rows.emplace_back();
    for (std::size_t c = 0; c < kTableColumns; ++c) values[c] = chartValue(model, r, c);
    std::array<double, kChartSupports>& governing = chart.governing.emplace_back();
    for (std::size_t s = 0; s < kSupports; ++s) {
      const GoverningValue& value = model.governing[r][s];
      governing[s] = value.known ? chartValue(model, r, value.column) : kNoValue;
    }
  }
  return chart;
}

}  // namespace

std::optional<std::string> tableChartSvg(const TableModel& model, OutputDevice& errorOutput) {
  const std::string command = "roofspan " + std::string(model.table->command);
  RenderersLoad drawing = loadRenderers(Drawing::Chart);
  std::optional<std::string> svg;
  if (drawing.renderers != nullptr) svg = drawing.renderers->chartSvg(chartData(model));
  if (svg) return svg;
  // As the printed pages, the chart is not drawn with boxes for its Japanese labels.
  const std::string line =
      messageLine(drawing.renderers == nullptr
                      ? command + ": the chart cannot be drawn: " + drawing.error
                      : command + ": no font with Japanese characters for the chart; " +
                            "install the Debian package " + kPageFontPackage);
  errorOutput.write(line.data(), line.size());
  return std::nullopt;
}

}  // namespace roofspan
