#include "commands/table_chart.h"

#include <limits>

#include "commands/drawing_fault.h"
#include "commands/format_fields.h"
#include "render/renderers.h"

namespace roofspan {
namespace {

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
  for (const ColumnSpec& column : table.columns) {
    chart.headings.push_back(columnHeading(column, basis));
  }
  for (const SupportSpec& support : table.supports) {
    chart.governingHeadings.push_back(governingHeading(support));
    chart.governingColumns.push_back(support.criteria.front().column);
  }
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      chart.values.push_back(chartValue(model, r, c));
    }
    for (const GoverningValue& value : model.governing[r]) {
      chart.governing.push_back(value.known ? chartValue(model, r, value.column) : kNoValue);
    }
  }
  return chart;
}

}  // namespace

std::string tableChartSvg(const TableModel& model) {
  RenderersLoad drawing = loadRenderers(Drawing::Chart);
  if (drawing.renderers == nullptr) {
    throw DrawingFault("the chart cannot be drawn: " + drawing.error, false);
  }
  std::optional<std::string> svg = drawing.renderers->chartSvg(chartData(model));
  // As the printed pages, the chart is not drawn with boxes for its Japanese labels.
  if (!svg) {
    throw DrawingFault(std::string("no font with Japanese characters for the chart; ") +
                           "install the Debian package " + kPageFontPackage,
                       false);
  }
  return std::move(*svg);
}

}  // namespace roofspan
