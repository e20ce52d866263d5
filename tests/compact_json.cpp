/*
 * Rebuilds one full JSON object a table from a catalogue that holds the shared parts once. For
 * each entry, expandedCatalogTables looks up the layout by the table's name and turns each row
 * array into cells with cellOf, which leaves the decimal text to printedOf. governingOf runs after
 * a row's cells are made, because it copies one of them.
 */
#include "tests/compact_json.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace roofspan::testing {
namespace {

using Json = nlohmann::json;

// The decimal as the report prints it at the decimals, worked out on whole numbers:
// "4.7551384" at 3 is 4755 thousandths and a remainder of 1384 ten-millionths.
std::string printedOf(const std::string& decimal, int decimals) {
  const bool negative = decimal[0] == '-';
  std::string digits = decimal.substr(negative ? 1 : 0);
  const std::size_t point = digits.find('.');
  int fraction = 0;
  if (point != std::string::npos) {
    fraction = static_cast<int>(digits.size() - point - 1);
    digits.erase(point, 1);
  }
  std::int64_t value = std::stoll(digits);
  // Only one of the two loops runs: "1.5" at 3 decimals goes from 15 to 1500, while surplus digits
  // raise the unit to divide by.
  for (; fraction < decimals; ++fraction) value *= 10;
  std::int64_t unit = 1;
  for (; fraction > decimals; --fraction) unit *= 10;
  // The sign is already off, so rounding a half up here is away from zero. With a unit of 1 the
  // remainder is 0 and nothing is added.
  const std::int64_t rounded = value / unit + (value % unit * 2 >= unit ? 1 : 0);
  std::string text = std::to_string(rounded);
  const auto places = static_cast<std::size_t>(decimals);
  // Keeps a digit before the point to split at: 50 at 3 places becomes "0050", then "0" and "050",
  // printed as ".050".
  if (text.size() <= places) text.insert(0, places + 1 - text.size(), '0');
  std::string whole = text.substr(0, text.size() - places);
  if (places > 0 && whole == "0") whole.clear();
  const std::string sign = negative ? "-" : "";
  return places == 0 ? sign + whole : sign + whole + "." + text.substr(text.size() - places);
}

Json cellOf(const Json& value, const Json& column) {
  if (!value.is_number()) return value;
  const int decimals = column["decimals"].get<int>();
  char text[32];
  // Read as float, the value gets the shortest digits that give that float back; as a double, 1.2
  // would show the digits of its single-precision error.
  const auto end = decimals == 0 ? std::to_chars(text, text + 32, value.get<std::int64_t>())
                                 : std::to_chars(text, text + 32, value.get<float>());
  return {{"printed", printedOf(std::string(text, end.ptr), decimals)}, {"stored", value}};
}

Json governingOf(const Json& value, const Json& cells, const Json& support) {
  if (!value.is_string()) return value;
  const std::string key = value.get<std::string>();
  // A copy, so that erasing "stored" below leaves the cell itself whole.
  Json governing = cells[key];
  governing["value"] = governing["stored"];
  governing.erase("stored");
  governing["by"] = support["deflection"] == key ? "deflection" : "stress";
  governing["criterion"] = key;
  return governing;
}

}  // namespace

Json expandedCatalogTables(const Json& catalog) {
  Json tables = Json::array();
  for (const Json& entry : catalog["tables"]) {
    const Json& layout = catalog["layouts"][entry["table"].get<std::string>()];
    Json table = {{"schema", catalog["schema"]},
                  {"table", entry["table"]},
                  {"title", layout["title"]},
                  {"lang", catalog["lang"]},
                  {"column_set", catalog["column_set"]},
                  {"section", entry["section"]},
                  {"basis", catalog["basis"]},
                  {"stopped", entry["stopped"]},
                  {"columns", layout["columns"]},
                  {"supports", layout["supports"]},
                  {"rows", Json::array()}};
    table["section"]["unit"] = catalog["section_unit"];
    table["basis"]["rows"] = layout["rows"];
    // Only the table's copy loses its decimals; cellOf still needs them from the layout.
    for (Json& column : table["columns"]) column.erase("decimals");
    const Json& columns = layout["columns"];
    const std::size_t count = columns.size();
    for (const Json& row : entry["rows"]) {
      Json cells;
      for (std::size_t c = 0; c < count; ++c) {
        cells[columns[c]["key"].get<std::string>()] = cellOf(row[c], columns[c]);
      }
      for (std::size_t s = 0; s < layout["supports"].size(); ++s) {
        const Json& support = layout["supports"][s];
        // The governing members follow the columns: with six columns, support 0 is at row[6].
        cells["governing"][support["key"].get<std::string>()] =
            governingOf(row[count + s], cells, support);
      }
      table["rows"].push_back(cells);
    }
    tables.push_back(table);
  }
  return tables;
}

}  // namespace roofspan::testing
