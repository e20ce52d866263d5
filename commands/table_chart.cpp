#include "commands/table_chart.h"

#include <limits>

#include "commands/basis_statement.h"
#include "commands/drawing_fault.h"
#include "commands/format_fields.h"
#include "commands/table_headings.h"
#include "render/renderers.h"

namespace roofspan {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// A cell as a point of its line: a load held at the integer's limit is none.
double chartValue(const TableModel& model, std::size_t r, std::size_t c) {
  if (model.printed[r][c].saturated) return kNoValue;
  return cellNumber(model.table->columns[c], model.rows[r][c]);
}

}  // namespace

ChartData chartData(const TableModel& model, const FormatOptions& options) {
  const TableSpec& table = *model.table;
  const DesignBasis& basis = model.run.basis;
  const Language language = options.language;
  const bool en = language == Language::En;
  ChartData chart;
  chart.title = table.name.in(language);
  chart.section = statedSectionLine(sectionText(model.section), model.nameUtf8);
  chart.basis = statedBasisLine(basis, language);
  const ChartSpec& axes = table.chart;
  const std::vector<ShownColumn> shown = shownColumns(table, options.columns);
  chart.sequenceLabel = std::string(axes.sequenceName.in(language)) + " (" +
                        std::string(shownUnit(table, shown.front(), basis.units)) + ")";
  chart.valueLabel = std::string(axes.valueName.in(language)) + " (" +
                     std::string(shownUnit(table, shown.back(), basis.units));
  chart.logarithmicNote = en ? ", logarithmic scale" : "、対数目盛";
  chart.noRows = en ? "(no rows)" : "（行なし）";
  chart.sequenceLow = axes.sequenceLow;
  chart.sequenceHigh = axes.sequenceHigh;
  chart.logarithmicValues = axes.logarithmicValues;
  std::vector<std::size_t> lines;  // the table's columns drawn as lines, the sequence first
  for (const ShownColumn& column : shown) {
    if (column.kind == ShownKind::Governing) {
      chart.governingHeadings.push_back(shownName(table, column, basis, language));
      chart.governingColumns.push_back(table.supports[column.index].criteria.front().column);
      continue;
    }
    // A stress line names fb alone, whose figure the basis line under the title gives:
    // the legend has no room for it.
    const ColumnSpec& spec = table.columns[column.index];
    chart.headings.push_back(spec.limit == ColumnLimit::Stress
                                 ? std::string(spec.name.in(language)) + " fb"
                                 : shownName(table, column, basis, language));
    lines.push_back(column.index);
  }
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    for (std::size_t c : lines) chart.values.push_back(chartValue(model, r, c));
    for (const ShownColumn& column : shown) {
      if (column.kind != ShownKind::Governing) continue;
      const GoverningValue& value = model.governing[r][column.index];
      chart.governing.push_back(value.known ? chartValue(model, r, value.column) : kNoValue);
    }
  }
  return chart;
}

std::string tableChartSvg(const TableModel& model, const FormatOptions& options) {
  RenderersLoad drawing = loadRenderers(Drawing::Chart);
  if (drawing.renderers == nullptr) {
    throw DrawingFault("the chart cannot be drawn: " + drawing.error, false);
  }
  std::optional<std::string> svg = drawing.renderers->chartSvg(chartData(model, options));
  // As the printed pages, the chart is not drawn with boxes for its Japanese labels.
  if (!svg) {
    throw DrawingFault(std::string("no font with Japanese characters for the chart; ") +
                           "install the Debian package " + kPageFontPackage,
                       false);
  }
  return std::move(*svg);
}

}  // namespace roofspan
