#include "tables/table_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/text_codec.h"
#include "textio/field_format.h"

namespace roofspan {
namespace {

// Wide enough for any single-precision value with three decimals, and any integer.
constexpr std::size_t kUnboundedWidth = 48;

// A field's characters without the blanks that justify it. The field is mostly
// blanks: they are passed over eight at a time.
std::string unjustified(const char* field) {
  constexpr char kBlanks[] = "        ";
  std::size_t start = 0;
  while (start + 8 <= kUnboundedWidth && std::memcmp(field + start, kBlanks, 8) == 0) start += 8;
  while (start < kUnboundedWidth && field[start] == ' ') ++start;
  return std::string(field + start, kUnboundedWidth - start);
}

// The value printed as a fixed field of the width and decimals prints it.
PrintedValue printedFixed(float value, std::size_t width, int decimals) {
  char field[kUnboundedWidth];
  writeFixedField(value, kUnboundedWidth, decimals, field);
  PrintedValue printed{unjustified(field)};
  printed.overflow = printed.text.size() > width;
  return printed;
}

bool saturatedInteger(std::int32_t value) {
  return value == std::numeric_limits<std::int32_t>::max() ||
         value == std::numeric_limits<std::int32_t>::min();
}

// A load of 2^31 or more has been held at the integer's limit: it is no true value.
PrintedValue printedInteger(std::int32_t value, std::size_t width) {
  char field[kUnboundedWidth];
  writeIntegerField(value, kUnboundedWidth, field);
  PrintedValue printed{unjustified(field)};
  printed.saturated = saturatedInteger(value);
  printed.overflow = printed.text.size() > width || printed.saturated;
  return printed;
}

// Keeps every row the table hands over, with its printed cells.
class ModelRows final : public TableRowSink {
 public:
  explicit ModelRows(TableModel& model) : model_(model) {}
  void row(RowCells row) override {
    const TableSpec& table = *model_.table;
    std::span<TableCell> cells = model_.rows.addRow();
    std::copy(row.begin(), row.end(), cells.begin());
    std::span<PrintedValue> printed = model_.printed.addRow();
    for (std::size_t c = 0; c < printed.size(); ++c) {
      printed[c] = printedCell(table.columns[c], row[c]);
    }
    std::span<GoverningValue> governing = model_.governing.addRow();
    for (std::size_t s = 0; s < governing.size(); ++s) {
      governing[s] = governingValue(table, row, table.supports[s]);
    }
  }

 private:
  TableModel& model_;
};

}  // namespace

SectionText sectionText(const PlateSection& section) {
  SectionText text;
  std::string_view name(section.name, kPlateNameSize);
  while (name.ends_with(' ')) name.remove_suffix(1);
  text.nameUtf8 = utf8FromCp932(name);
  text.thickness = printedFixed(section.thickness, 5, 2);
  text.ix = printedFixed(section.ix, 7, 2);
  text.zx = printedFixed(section.zx, 7, 2);
  return text;
}

PrintedValue printedCell(const ColumnSpec& column, const TableCell& cell) {
  return column.kind == ElementKind::Fixed ? printedFixed(cell.real, column.width, column.decimals)
                                           : printedInteger(cell.integer, column.width);
}

GoverningValue governingValue(const TableSpec& table, RowCells row, const SupportSpec& support) {
  const std::span<const SupportCriterion> criteria = support.criteria;
  std::size_t least = criteria.front().column;
  for (const SupportCriterion& criterion : criteria.subspan(1)) {
    const std::size_t c = criterion.column;
    if (cellNumber(table.columns[c], row[c]) < cellNumber(table.columns[least], row[least])) {
      least = c;
    }
  }
  // A saturated load lies beyond the integer's range, on its side: it is placed against
  // any true value, but two on the same side cannot be told apart.
  if (table.columns[least].kind == ElementKind::Integer && saturatedInteger(row[least].integer)) {
    for (const SupportCriterion& criterion : criteria) {
      if (criterion.column != least && row[criterion.column].integer == row[least].integer) {
        return {criteria.front().column, false};
      }
    }
  }
  return {least, true};
}

std::string fieldText(const ColumnSpec& column, const PrintedValue& printed) {
  return printed.overflow ? std::string(column.width, '*') : printed.text;
}

TableModel buildTableModel(const TableSpec& table, const PlateSection& section, const TableRun& run,
                           std::string_view givenName) {
  TableModel model;
  model.table = &table;
  model.section = section;
  model.run = run;
  SectionText text = sectionText(section);
  model.nameUtf8 = givenName.empty() ? std::move(text.nameUtf8) : std::string(givenName);
  model.thickness = std::move(text.thickness);
  model.ix = std::move(text.ix);
  model.zx = std::move(text.zx);
  model.rows = RowGrid<TableCell>(table.columns.size());
  model.printed = RowGrid<PrintedValue>(table.columns.size());
  model.governing = RowGrid<GoverningValue>(table.supports.size());
  // Room for every row at once: no cell's text is moved as the rows grow.
  const std::size_t mostRows = mostRowsOf(table, run);
  model.rows.reserve(mostRows);
  model.printed.reserve(mostRows);
  model.governing.reserve(mostRows);
  ModelRows rows(model);
  model.end = table.runRows(section, run, rows);
  return model;
}

std::string stoppedText(const TableModel& model, Language language) {
  const TableSpec& table = *model.table;
  std::string text = tableEndText(table, model.end.end, model.run, language);
  if (!model.run.allRows) return text;
  text += " (--all-rows)";
  if (model.end.ruleRows < model.rows.size()) {
    const std::string least = tableEndText(table, TableEnd::LeastLoad, model.run, language);
    const std::string from = model.printed[model.end.ruleRows][0].text + " m";
    text +=
        language == Language::En ? "; " + least + " from " + from : "、" + from + " 以降 " + least;
  }
  return text;
}

double cellNumber(const ColumnSpec& column, const TableCell& cell) {
  return column.kind == ElementKind::Fixed ? static_cast<double>(cell.real)
                                           : static_cast<double>(cell.integer);
}

}  // namespace roofspan
