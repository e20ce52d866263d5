#include "commands/table_chart.h"

#include <vector>

#include "commands/table_data.h"
#include "render/renderers.h"
#include "textio/field_format.h"
#include "textio/program_end.h"

namespace roofspan {
namespace {

static_assert(kChartColumns == kTableColumns);

// The chart's texts and values, in the units of the table's columns.
ChartData chartData(const CommandOptions& options, const std::vector<TableRowCells>& rows) {
  ChartData chart;
  chart.spanTable = options.table == TableKind::Span;
  chart.title =
      chart.spanTable ? "折板の荷重・スパン表（スパン基準）" : "折板の荷重・スパン表（荷重基準）";
  const PlateSection& s = options.section;
  chart.section = nameUtf8(s);
  if (!chart.section.empty()) chart.section += "   ";
  chart.section += "t = " + printedFixed(s.thickness, 2) + " mm   Ix = " + printedFixed(s.ix, 2) +
                   " cm4/m   Zx = " + printedFixed(s.zx, 2) + " cm3/m";
  auto columns = tableColumns(options.table);
  for (std::size_t c = 0; c < kTableColumns; ++c) chart.headings[c] = columns[c].heading;
  for (const TableRowCells& row : rows) {
    std::array<double, kChartColumns>& values = chart.rows.emplace_back();
    for (std::size_t c = 0; c < kTableColumns; ++c) values[c] = cellValue(columns[c], row[c]);
  }
  return chart;
}

}  // namespace

std::optional<std::string> tableChartSvg(const CommandOptions& options) {
  // The rows first: a math error ends the program before anything is drawn.
  std::vector<TableRowCells> rows = computeTableRows(options.table, options.section);
  RenderersLoad drawing = loadRenderers();
  if (drawing.renderers == nullptr) {
    writeErrorOutput("roofspan " + std::string(commandName(options.table)) +
                     ": the chart cannot be drawn: " + drawing.error + "\n");
    return std::nullopt;
  }
  return drawing.renderers->chartSvg(chartData(options, rows));
}

}  // namespace roofspan
