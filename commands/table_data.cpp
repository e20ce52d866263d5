/*
 * Computes a section's table as rows of cells and gives each cell its text or numeric form. The
 * row generators push rows into a collector, which stores them in order as TableRowCells. A cell
 * does not know which of its two members is in use: the integer flag of its TableColumn decides,
 * so rows must be read with the columns of the same TableKind.
 */
#include "commands/table_data.h"

#include <algorithm>
#include <charconv>

#include "platform/text_codec.h"
#include "tables/load_rows.h"
#include "tables/span_rows.h"
#include "textio/field_format.h"

namespace roofspan {
namespace {

// The integer flags must agree with what the collectors fill: here a real span and integer loads,
// in the load table the reverse. A wrong flag would print the untouched member, which is 0.
constexpr TableColumn kSpanColumns[] = {
    {"span", "スパン (m)", "m", false, 7, 2},
    {"simple_beam", "単純梁 (L/300)", "kg/m2", true, 8, 0},
    {"two_span", "２連続梁 (L/300)", "kg/m2", true, 8, 0},
    {"bending_stress", "曲げ応力 (1400Kg/cm2)", "kg/m2", true, 8, 0},
    {"cantilever", "片持ち梁 (L/200)", "kg/m2", true, 8, 0},
    {"cantilever_stress", "同左応力 (1400Kg/cm2)", "kg/m2", true, 8, 0},
};

constexpr TableColumn kLoadColumns[] = {
    {"load", "荷　重 (kg/m2)", "kg/m2", true, 7, 0},
    {"simple_beam", "単純梁 (L/300)", "m", false, 8, 3},
    {"two_span", "２連続梁 (L/300)", "m", false, 8, 3},
    {"bending_stress", "曲げ応力 (1400Kg/cm2)", "m", false, 8, 3},
    {"cantilever", "片持ち梁 (L/200)", "m", false, 8, 3},
    {"cantilever_stress", "同左応力 (1400Kg/cm2)", "m", false, 8, 3},
};

// Wide enough for any single-precision value with three decimals, and any integer.
constexpr std::size_t kUnboundedWidth = 48;

// Keeps every row the table hands over.
class CollectedSpanRows final : public SpanRowWriter {
 public:
  void writeRow(const SpanRow& row) override {
    TableRowCells& cells = rows.emplace_back();
    cells[0].real = row.span;
    for (std::size_t i = 0; i < 5; ++i) cells[i + 1].integer = row.loads[i];
  }
  std::vector<TableRowCells> rows;
};

class CollectedLoadRows final : public LoadRowWriter {
 public:
  void writeRow(const LoadRow& row) override {
    TableRowCells& cells = rows.emplace_back();
    cells[0].integer = row.load;
    for (std::size_t i = 0; i < 5; ++i) cells[i + 1].real = row.spans[i];
  }
  std::vector<TableRowCells> rows;
};

}  // namespace

// The spans view static arrays and stay valid; an array without exactly kTableColumns entries
// would not compile.
std::span<const TableColumn, kTableColumns> tableColumns(TableKind table) {
  return table == TableKind::Span ? std::span<const TableColumn, kTableColumns>(kSpanColumns)
                                  : std::span<const TableColumn, kTableColumns>(kLoadColumns);
}

std::vector<TableRowCells> computeTableRows(TableKind table, const PlateSection& section) {
  if (table == TableKind::Span) {
    CollectedSpanRows rows;
    runSpanRows(section.ix, section.zx, rows);
    // A member of a local is not moved implicitly, so without std::move the whole vector would be
    // copied.
    return std::move(rows.rows);
  }
  CollectedLoadRows rows;
  runLoadRows(section.ix, section.zx, rows);
  return std::move(rows.rows);
}

namespace {

// A field's characters without the blanks that justify it.
std::string unjustified(const char* field, std::size_t width) {
  std::string_view text(field, width);
  // For a field of blanks alone find_first_not_of gives npos; min brings it down to width, and the
  // result is empty instead of substr throwing.
  return std::string(text.substr(std::min(text.find_first_not_of(' '), width)));
}

}  // namespace

std::string printedFixed(float value, int decimals) {
  char field[kUnboundedWidth];
  writeFixedField(value, kUnboundedWidth, decimals, field);
  return unjustified(field, kUnboundedWidth);
}

std::string printedCell(const TableColumn& column, const TableCell& cell) {
  if (!column.integer) return printedFixed(cell.real, column.decimals);
  char field[kUnboundedWidth];
  writeIntegerField(cell.integer, kUnboundedWidth, field);
  return unjustified(field, kUnboundedWidth);
}

std::string numericCell(const TableColumn& column, const TableCell& cell) {
  std::string printed = printedCell(column, cell);
  // Skips a minus sign, so the zero goes between it and the point: "-.01" becomes "-0.01", ".837"
  // becomes "0.837", and "10752" is left as it is.
  std::size_t point = printed.starts_with('-') ? 1 : 0;
  if (point < printed.size() && printed[point] == '.') printed.insert(point, 1, '0');
  return printed;
}

std::string shortestDecimal(float value) {
  char digits[32];
  // The shortest form of a float takes far fewer than 32 characters, so the error code is not
  // examined.
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end.ptr);
}

double cellValue(const TableColumn& column, const TableCell& cell) {
  return column.integer ? static_cast<double>(cell.integer) : static_cast<double>(cell.real);
}

std::string nameUtf8(const PlateSection& section) {
  // The name is a fixed-size field padded with blanks, so its length comes from kPlateNameSize and
  // not from a terminator. Trimming bytes before decoding splits no character, as 0x20 is not a
  // second byte in CP932.
  std::string_view name(section.name, kPlateNameSize);
  while (name.ends_with(' ')) name.remove_suffix(1);
  return utf8FromCp932(name);
}

}  // namespace roofspan
