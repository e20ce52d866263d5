#include "commands/table_chart.h"

#include "render/renderers.h"

namespace roofspan {
namespace {

static_assert(kChartColumns == kTableColumns);

// The chart's texts and values, in the units of the table's columns.
ChartData chartData(const TableModel& model) {
  const TableSpec& table = *model.table;
  ChartData chart;
  chart.title = table.title;
  chart.section = model.nameUtf8;
  if (!chart.section.empty()) chart.section += "   ";
  chart.section += "t = " + model.thickness.text + " mm   Ix = " + model.ix.text +
                   " cm4/m   Zx = " + model.zx.text + " cm3/m";
  const ChartSpec& spec = table.chart;
  chart.sequenceLabel =
      std::string(spec.sequenceName) + " (" + std::string(table.columns[0].unit) + ")";
  chart.valueLabel = std::string(spec.valueName) + " (" + std::string(table.columns[1].unit);
  chart.sequenceLow = spec.sequenceLow;
  chart.sequenceHigh = spec.sequenceHigh;
  chart.logarithmicValues = spec.logarithmicValues;
  for (std::size_t c = 0; c < kTableColumns; ++c)
    chart.headings[c] = columnHeading(table.columns[c]);
  for (const TableRow& row : model.rows) {
    std::array<double, kChartColumns>& values = chart.rows.emplace_back();
    for (std::size_t c = 0; c < kTableColumns; ++c)
      values[c] = cellNumber(table.columns[c], row[c]);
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
  std::string line = drawing.renderers == nullptr
                         ? command + ": the chart cannot be drawn: " + drawing.error + "\n"
                         : command + ": no font with Japanese characters for the chart; " +
                               "install the Debian package " + kPageFontPackage + "\n";
  errorOutput.write(line.data(), line.size());
  return std::nullopt;
}

}  // namespace roofspan
