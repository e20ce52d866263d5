#include "commands/table_formats.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "textio/utf8.h"

namespace roofspan {
namespace {

constexpr std::string_view kCsvLineEnd = "\r\n";

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line end.
void appendCsvField(std::string& csv, std::string_view field) {
  const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
  if (std::none_of(field.begin(), field.end(), special)) {
    csv.append(field);
    return;
  }
  csv.push_back('"');
  for (char c : field) {
    if (c == '"') csv.push_back('"');
    csv.push_back(c);
  }
  csv.push_back('"');
}

// The stored value as the JSON number that the shortest decimal of the float names:
// a reader that takes it as a double and rounds to single precision gets the float.
nlohmann::ordered_json storedNumber(float value) {
  std::string text = shortestDecimal(value);
  double number = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

nlohmann::ordered_json cellJson(const ColumnSpec& column, const TableCell& cell,
                                const PrintedValue& printed) {
  nlohmann::ordered_json json;
  json["printed"] = printed.text;
  if (column.kind == ElementKind::Integer) {
    json["stored"] = cell.integer;
  } else {
    json["stored"] = storedNumber(cell.real);
  }
  return json;
}

nlohmann::ordered_json sectionJson(const TableModel& model) {
  const PlateSection& section = model.section;
  nlohmann::ordered_json json;
  json["name"] = model.nameUtf8;
  json["t"] = storedNumber(section.thickness);
  json["ix"] = storedNumber(section.ix);
  json["zx"] = storedNumber(section.zx);
  return json;
}

}  // namespace

std::string numberText(const PrintedValue& printed) {
  std::string text = printed.text;
  std::size_t point = text.starts_with('-') ? 1 : 0;
  if (point < text.size() && text[point] == '.') text.insert(point, 1, '0');
  return text;
}

std::string shortestDecimal(float value) {
  char digits[32];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end.ptr);
}

std::vector<std::string> csvHeadings(const TableSpec& table) {
  std::vector<std::string> headings;
  for (const ColumnSpec& column : table.columns) headings.push_back(columnHeading(column));
  return headings;
}

void appendCsvRecord(std::string& csv, std::span<const std::string> fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) csv.push_back(',');
    appendCsvField(csv, fields[i]);
  }
  csv.append(kCsvLineEnd);
}

void appendCsvRows(std::string& csv, const TableModel& model,
                   std::span<const std::string> leading) {
  std::vector<std::string> fields(leading.begin(), leading.end());
  for (const std::array<PrintedValue, kTableColumns>& row : model.printed) {
    fields.resize(leading.size());
    for (const PrintedValue& cell : row) fields.push_back(numberText(cell));
    appendCsvRecord(csv, fields);
  }
}

std::string tableCsv(const TableModel& model, bool bom) {
  std::string csv(bom ? kUtf8ByteOrderMark : "");
  appendCsvRecord(csv, csvHeadings(*model.table));
  appendCsvRows(csv, model);
  return csv;
}

std::string tableJson(const TableModel& model) {
  std::span<const ColumnSpec, kTableColumns> columns = model.table->columns;
  nlohmann::ordered_json json;
  json["table"] = model.table->command;
  json["section"] = sectionJson(model);
  nlohmann::ordered_json& columnList = json["columns"] = nlohmann::ordered_json::array();
  for (const ColumnSpec& column : columns) {
    columnList.push_back(
        {{"key", column.key}, {"heading", columnHeading(column)}, {"unit", column.unit}});
  }
  nlohmann::ordered_json& rowList = json["rows"] = nlohmann::ordered_json::array();
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    nlohmann::ordered_json cells;
    for (std::size_t i = 0; i < kTableColumns; ++i) {
      cells[std::string(columns[i].key)] =
          cellJson(columns[i], model.rows[r][i], model.printed[r][i]);
    }
    rowList.push_back(std::move(cells));
  }
  // The name comes from the text field's bytes: a byte that is no character shows as
  // the replacement character, never as invalid UTF-8.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace roofspan
