#include "commands/table_formats.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "commands/format_fields.h"

namespace roofspan {
namespace {

using Json = nlohmann::ordered_json;

std::vector<MetaRow> tableMetaRows(const TableModel& model) {
  std::vector<MetaRow> rows = {{"table", std::string(model.table->command)}};
  for (MetaRow& row : sectionAndBasisRows(model.section, model.run.basis)) {
    rows.push_back(std::move(row));
  }
  rows.push_back({"rows", model.table->rowRule(model.run)});
  rows.push_back({"stopped", stoppedText(model)});
  return rows;
}

// A cell of the CSV: the printed value as a number, nothing for one the report cannot
// print. A number holds nothing a CSV field quotes.
void appendNumberCell(std::string& csv, const PrintedValue& printed) {
  if (!printed.overflow) appendReadableNumber(csv, printed.text);
}

// A value as JSON: its printed text, the report's own (asterisks where its field cannot
// hold it), and the stored value, or null with overflow where it is no true number or
// the field cannot print it.
Json valueJson(const ColumnSpec& column, const TableCell& cell, const PrintedValue& printed,
               std::string_view storedKey) {
  Json json;
  json["printed"] = fieldText(column, printed);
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

Json governingJson(const TableModel& model, std::size_t r, std::size_t s) {
  const GoverningValue& governing = model.governing[r][s];
  const ColumnSpec& column = model.table->columns[governing.column];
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

Json cellJson(const TableModel& model, std::size_t r, std::size_t c) {
  const ColumnSpec& column = model.table->columns[c];
  return valueJson(column, model.rows[r][c], model.printed[r][c], "stored");
}

Json columnsJson(const TableSpec& table, const DesignBasis& basis) {
  Json columnList = Json::array();
  for (const ColumnSpec& column : table.columns) {
    columnList.push_back({{"key", column.key},
                          {"heading", columnHeading(column, basis)},
                          {"unit", columnUnit(column, basis.units)}});
  }
  return columnList;
}

Json supportsJson(const TableSpec& table) {
  Json supportList = Json::array();
  for (const SupportSpec& support : table.supports) {
    Json& entry = supportList.emplace_back();
    entry["key"] = support.key;
    entry["heading"] = governingHeading(support);
    for (const SupportCriterion& criterion : support.criteria) {
      entry[std::string(criterionKindName(criterion.kind))] = table.columns[criterion.column].key;
    }
  }
  return supportList;
}

std::vector<std::string> csvHeader(const TableSpec& table, const DesignBasis& basis) {
  std::vector<std::string> header;
  for (const ColumnSpec& column : table.columns) header.push_back(columnHeading(column, basis));
  for (const SupportSpec& support : table.supports) header.push_back(governingHeading(support));
  for (const SupportSpec& support : table.supports) header.push_back(governedByHeading(support));
  return header;
}

void appendCsvRows(std::string& csv, const TableModel& model,
                   const std::vector<std::string>& leading) {
  // Written straight into the text, the leading fields made once: a catalogue's CSV is
  // some hundred thousand rows.
  std::string prefix;
  for (const std::string& field : leading) {
    appendCsvField(prefix, field);
    prefix.push_back(',');
  }
  const TableSpec& table = *model.table;
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    csv.append(prefix);
    const std::span<const PrintedValue> printed = model.printed[r];
    for (std::size_t c = 0; c < printed.size(); ++c) {
      if (c > 0) csv.push_back(',');
      appendNumberCell(csv, printed[c]);
    }
    for (const GoverningValue& governing : model.governing[r]) {
      csv.push_back(',');
      if (governing.known) appendNumberCell(csv, printed[governing.column]);
    }
    for (std::size_t s = 0; s < table.supports.size(); ++s) {
      const GoverningValue& governing = model.governing[r][s];
      csv.push_back(',');
      if (governing.known) appendCsvField(csv, criterionKind(table.supports[s], governing.column));
    }
    csv.append(kCsvLineEnd);
  }
}

std::string tableCsv(const TableModel& model, bool bom, bool meta) {
  std::string csv(bom ? kUtf8ByteOrderMark : "");
  if (meta) appendMetaRows(csv, tableMetaRows(model));
  appendCsvRow(csv, csvHeader(*model.table, model.run.basis));
  appendCsvRows(csv, model);
  return csv;
}

std::string tableJson(const TableModel& model) {
  const TableSpec& table = *model.table;
  const DesignBasis& basis = model.run.basis;
  Json json;
  json["schema"] = kJsonSchema;
  json["table"] = table.command;
  json["section"] = sectionJson(model.section);
  json["basis"] = basisJson(basis);
  json["basis"]["rows"] = table.rowRule(model.run);
  json["stopped"] = stoppedText(model);
  json["columns"] = columnsJson(table, basis);
  json["supports"] = supportsJson(table);
  Json& rowList = json["rows"] = Json::array();
  for (std::size_t r = 0; r < model.rows.size(); ++r) {
    Json cells;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      cells[std::string(table.columns[i].key)] = cellJson(model, r, i);
    }
    Json& governing = cells["governing"];
    for (std::size_t s = 0; s < table.supports.size(); ++s) {
      governing[std::string(table.supports[s].key)] = governingJson(model, r, s);
    }
    rowList.push_back(std::move(cells));
  }
  return jsonText(json);
}

}  // namespace roofspan
