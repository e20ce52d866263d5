#include "commands/table_formats.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "commands/table_data.h"

namespace roofspan {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCsvLineEnd = "\r\n";

// One CSV field: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line end.
void appendCsvField(std::string& csv, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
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

nlohmann::ordered_json cellJson(const TableColumn& column, const TableCell& cell) {
  nlohmann::ordered_json json;
  json["printed"] = printedCell(column, cell);
  if (column.integer) {
    json["stored"] = cell.integer;
  } else {
    json["stored"] = storedNumber(cell.real);
  }
  return json;
}

nlohmann::ordered_json sectionJson(const PlateSection& section) {
  nlohmann::ordered_json json;
  json["name"] = nameUtf8(section);
  json["t"] = storedNumber(section.thickness);
  json["ix"] = storedNumber(section.ix);
  json["zx"] = storedNumber(section.zx);
  return json;
}

}  // namespace

std::string tableCsv(const CommandOptions& options) {
  std::vector<TableRowCells> rows = computeTableRows(options.table, options.section);
  std::span<const TableColumn, kTableColumns> columns = tableColumns(options.table);
  std::string csv(options.bom ? kByteOrderMark : "");
  for (std::size_t i = 0; i < kTableColumns; ++i) {
    if (i > 0) csv.push_back(',');
    appendCsvField(csv, columns[i].heading);
  }
  csv.append(kCsvLineEnd);
  for (const TableRowCells& row : rows) {
    for (std::size_t i = 0; i < kTableColumns; ++i) {
      if (i > 0) csv.push_back(',');
      appendCsvField(csv, numericCell(columns[i], row[i]));
    }
    csv.append(kCsvLineEnd);
  }
  return csv;
}

std::string tableJson(const CommandOptions& options) {
  std::vector<TableRowCells> rows = computeTableRows(options.table, options.section);
  std::span<const TableColumn, kTableColumns> columns = tableColumns(options.table);
  nlohmann::ordered_json json;
  json["table"] = commandName(options.table);
  json["section"] = sectionJson(options.section);
  nlohmann::ordered_json& columnList = json["columns"] = nlohmann::ordered_json::array();
  for (const TableColumn& column : columns) {
    columnList.push_back({{"key", column.key}, {"heading", column.heading}, {"unit", column.unit}});
  }
  nlohmann::ordered_json& rowList = json["rows"] = nlohmann::ordered_json::array();
  for (const TableRowCells& row : rows) {
    nlohmann::ordered_json cells;
    for (std::size_t i = 0; i < kTableColumns; ++i) {
      cells[std::string(columns[i].key)] = cellJson(columns[i], row[i]);
    }
    rowList.push_back(std::move(cells));
  }
  // The name comes from the text field's bytes: a byte that is no character shows as
  // the replacement character, never as invalid UTF-8.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace roofspan
