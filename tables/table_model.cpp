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

// A load of 2^31 or more has been held at the integer's limit: it is no true value.
PrintedValue printedInteger(std::int32_t value, std::size_t width) {
  char field[kUnboundedWidth];
  writeIntegerField(value, kUnboundedWidth, field);
  PrintedValue printed{unjustified(field)};
  printed.overflow = printed.text.size() > width ||
                     value == std::numeric_limits<std::int32_t>::max() ||
                     value == std::numeric_limits<std::int32_t>::min();
  return printed;
}

PrintedValue printedCell(const ColumnSpec& column, const TableCell& cell) {
  return column.kind == ElementKind::Fixed ? printedFixed(cell.real, column.width, column.decimals)
                                           : printedInteger(cell.integer, column.width);
}

// Keeps every row the table hands over, with its printed cells.
class ModelRows final : public TableRowSink {
 public:
  explicit ModelRows(TableModel& model) : model_(model) {}
  void row(const TableRow& row) override {
    model_.rows.push_back(row);
    std::array<PrintedValue, kTableColumns>& printed = model_.printed.emplace_back();
    for (std::size_t c = 0; c < kTableColumns; ++c) {
      printed[c] = printedCell(model_.table->columns[c], row[c]);
    }
  }

 private:
  TableModel& model_;
};

}  // namespace

TableModel buildTableModel(const TableSpec& table, const PlateSection& section) {
  TableModel model;
  model.table = &table;
  model.section = section;
  std::string_view name(section.name, kPlateNameSize);
  while (name.ends_with(' ')) name.remove_suffix(1);
  model.nameUtf8 = utf8FromCp932(name);
  // As the section block prints them: t in fixed 5.2, Ix and Zx in fixed 7.2.
  model.thickness = printedFixed(section.thickness, 5, 2);
  model.ix = printedFixed(section.ix, 7, 2);
  model.zx = printedFixed(section.zx, 7, 2);
  ModelRows rows(model);
  table.runRows(section, rows);
  return model;
}

double cellNumber(const ColumnSpec& column, const TableCell& cell) {
  return column.kind == ElementKind::Fixed ? static_cast<double>(cell.real)
                                           : static_cast<double>(cell.integer);
}

}  // namespace roofspan
