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
  RenderersLoad drawing = loadRenderers();
  if (drawing.renderers == nullptr) {
    std::string line = "roofspan " + std::string(model.table->command) +
                       ": the chart cannot be drawn: " + drawing.error + "\n";
    errorOutput.write(line.data(), line.size());
    return std::nullopt;
  }
  return drawing.renderers->chartSvg(chartData(model));
}

}  // namespace roofspan
