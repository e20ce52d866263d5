/*
 * Turns a computed table model into CSV or JSON text. Both forms take their columns from
 * shownColumns for the options' column set, so headings and values come out in the same order. A
 * shown column's index points into the table's supports when its kind is Governing and into its
 * columns otherwise, which is why the loops test the kind first. The CSV is appended to one
 * string, from the byte order mark down to the rows, while the JSON is built as an ordered tree
 * and turned into text at the end.
 */
#include "commands/table_formats.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "commands/basis_statement.h"
#include "commands/format_fields.h"
#include "commands/table_headings.h"

namespace roofspan {
namespace {

using Json = nlohmann::ordered_json;

// Label and value pairs that stand above the CSV's header when options.meta is set.
std::vector<MetaRow> tableMetaRows(const TableModel& model, Language language) {
  const bool en = language == Language::En;
  std::vector<MetaRow> rows = {{en ? "table" : "表", std::string(model.table->name.in(language))}};
  for (MetaRow& row :
       sectionAndBasisRows(model.section, model.nameUtf8, model.run.basis, language)) {
    rows.push_back(std::move(row));
  }
  rows.push_back({en ? "rows" : "行", model.table->rowRule(model.run, language)});
  rows.push_back({en ? "stopped" : "終了", stoppedText(model, language)});
  return rows;
}

// A cell of the CSV: the printed value as a number, nothing for one the report cannot
// print. A number holds nothing a CSV field quotes.
void appendNumberCell(std::string& csv, const PrintedValue* printed) {
  // Only the field's content is left out here: the caller still writes the comma, so later values
  // stay under their own headings.
  if (printed != nullptr && !printed->overflow) appendReadableNumber(csv, printed->text);
}

// A value as JSON: its printed text, the report's own (asterisks where its field cannot
// hold it), and the stored value, or null with overflow where it is no true number or
// the field cannot print it.
Json valueJson(const ColumnSpec& column, const TableCell& cell, const PrintedValue& printed,
               std::string_view storedKey) {
  // Keys come out in the order they are set, so the printed text precedes the stored value.
  Json json;
  json["printed"] = fieldText(column, printed);
  // Tested before the kind, so an integer that overflows also gets null. The "overflow" key is
  // written only in this case; its absence means the value can be read.
  if (printed.overflow) {
    json[storedKey] = nullptr;
    json["overflow"] = true;
  } else if (column.kind == ElementKind::Integer) {
    json[storedKey] = cell.integer;
  } else {
    json[storedKey] = storedNumber(cell.real);
  }
  return json;
}

}  // namespace

// Here r is the row and s the index of the support. The governing value is no number of its own
// but the cell of the column that governs in that row.
Json governingJson(const TableModel& model, std::size_t r, std::size_t s) {
  const GoverningValue& governing = model.governing[r][s];
  const ColumnSpec& column = model.table->columns[governing.column];
  // The printed text still comes from governing.column, so that index must lie within the columns
  // even when the value is not known. No "criterion" key is written then.
  if (!governing.known)
    return {{"printed", fieldText(column, model.printed[r][governing.column])},
            {"value", nullptr},
            {"overflow", true},
            {"by", nullptr}};
  Json json = valueJson(column, model.rows[r][governing.column], model.printed[r][governing.column],
                        "value");
  json["by"] = criterionKind(model.table->supports[s], governing.column);
  json["criterion"] = column.key;
  return json;
}

// The number goes under "stored" here, under "value" in a governing entry.
Json cellJson(const TableModel& model, std::size_t r, std::size_t c) {
  const ColumnSpec& column = model.table->columns[c];
  return valueJson(column, model.rows[r][c], model.printed[r][c], "stored");
}

Json columnsJson(const TableSpec& table, const DesignBasis& basis, const FormatOptions& options) {
  Json columns = Json::array();
  for (const ShownColumn& column : shownColumns(table, options.columns)) {
    if (column.kind == ShownKind::Governing) continue;
    // Each inner pair begins with a string, which makes the library build an object and not an
    // array of arrays.
    columns.push_back({{"key", table.columns[column.index].key},
                       {"heading", shownHeading(table, column, basis, options.language)},
                       {"unit", shownUnit(table, column, basis.units)}});
  }
  return columns;
}

Json supportsJson(const TableSpec& table, const DesignBasis& basis, const FormatOptions& options) {
  Json supports = Json::array();
  for (const ShownColumn& column : shownColumns(table, options.columns)) {
    if (column.kind != ShownKind::Governing) continue;
    const SupportSpec& support = table.supports[column.index];
    // The new entry is null until the first key makes it an object. The reference holds because
    // the array does not grow again before the next turn of the loop.
    Json& entry = supports.emplace_back();
    entry["key"] = support.key;
    entry["heading"] = shownHeading(table, column, basis, options.language);
    entry["unit"] = shownUnit(table, column, basis.units);
    // One key for each kind of criterion, holding the key of the column it reads; a second
    // criterion of the same kind would replace the first.
    for (const SupportCriterion& criterion : support.criteria) {
      entry[std::string(criterionKindName(criterion.kind))] = table.columns[criterion.column].key;
    }
  }
  return supports;
}

// The governed-by headings follow all the value headings: four plain and two governing columns
// give six value fields and then two more. appendCsvRows must write its fields in this same order.
std::vector<std::string> csvHeader(const TableSpec& table, const DesignBasis& basis,
                                   const FormatOptions& options) {
  std::vector<std::string> header;
  const std::vector<ShownColumn> shown = shownColumns(table, options.columns);
  header.reserve(shown.size() + table.supports.size());
  for (const ShownColumn& column : shown) {
    header.push_back(shownHeading(table, column, basis, options.language));
  }
  for (const ShownColumn& column : shown) {
    if (column.kind == ShownKind::Governing) {
      header.push_back(governedByHeading(table.supports[column.index], options.language));
    }
  }
  return header;
}

// The leading fields are quoted here, but trailing goes in as it stands before each line end, so
// it must bring its own comma and quoting.
void appendCsvRows(std::string& csv, const TableModel& model, const FormatOptions& options,
                   const std::vector<std::string>& leading, std::string_view trailing) {
  // Written straight into the text, the leading fields made once: a catalogue's CSV is
  // some hundred thousand rows.
  std::string prefix;
  // Leading fields a and b give the prefix "a,b,"; with none it stays empty and the row begins
  // with its first value.
  for (const std::string& field : leading) {
    appendCsvField(prefix, field);
    prefix.push_back(',');
  }
  const std::vector<ShownColumn> shown = shownColumns(*model.table, options.columns);
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    csv.append(prefix);
    for (std::size_t c = 0; c < shown.size(); ++c) {
      if (c > 0) csv.push_back(',');
      appendNumberCell(csv, shownPrinted(model, r, shown[c]));
    }
    for (const ShownColumn& column : shown) {
      if (column.kind != ShownKind::Governing) continue;
      // Written before the criterion is looked up, so a row without one keeps an empty field and
      // the same number of fields as the header.
      csv.push_back(',');
      if (std::optional<CriterionKind> by = governedBy(model, r, column.index)) {
        appendCsvField(csv, criterionWord(*by, options.language));
      }
    }
    csv.append(trailing);
    csv.append(kCsvLineEnd);
  }
}

std::string tableCsv(const TableModel& model, const FormatOptions& options) {
  // The mark has to be the first bytes of the output, ahead of the meta rows.
  std::string csv(options.bom ? kUtf8ByteOrderMark : "");
  if (options.meta) appendMetaRows(csv, tableMetaRows(model, options.language));
  appendCsvRow(csv, csvHeader(*model.table, model.run.basis, options));
  appendCsvRows(csv, model, options);
  return csv;
}

std::string tableJson(const TableModel& model, const FormatOptions& options) {
  const TableSpec& table = *model.table;
  const DesignBasis& basis = model.run.basis;
  const Language language = options.language;
  const std::vector<ShownColumn> shown = shownColumns(table, options.columns);
  Json json;
  json["schema"] = kJsonSchema;
  json["table"] = table.command;
  json["title"] = table.name.in(language);
  json["lang"] = languageName(language);
  json["column_set"] = columnSetName(options.columns);
  json["section"] = sectionJson(model.section, model.nameUtf8);
  json["basis"] = basisJson(basis, language);
  json["basis"]["rows"] = table.rowRule(model.run, language);
  json["stopped"] = stoppedText(model, language);
  json["columns"] = columnsJson(table, basis, options);
  json["supports"] = supportsJson(table, basis, options);
  // The ordered object keeps its members in a vector, so another key added to json could move them
  // and leave rowList dangling: "rows" has to stay the last key set.
  Json& rowList = json["rows"] = Json::array();
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    Json cells;
    for (const ShownColumn& column : shown) {
      if (column.kind == ShownKind::Governing) {
        // The nested object appears with the row's first governing column and takes that place
        // among the keys; a column set that shows none leaves it out.
        cells["governing"][std::string(table.supports[column.index].key)] =
            governingJson(model, r, column.index);
      } else {
        cells[std::string(table.columns[column.index].key)] = cellJson(model, r, column.index);
      }
    }
    rowList.push_back(std::move(cells));
  }
  return jsonText(json);
}

}  // namespace roofspan
