// A catalogue's JSON: the terms every table shares said once at its head, then each
// table's rows as arrays, a number a cell where the number says what the report prints.
#include <charconv>
#include <string>

#include "commands/catalog_writers.h"
#include "commands/format_fields.h"
#include "commands/table_formats.h"

namespace roofspan {
namespace {

using Json = nlohmann::ordered_json;

std::string compactText(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// What the report's field prints of a plain decimal ("4.7551384", "-0.05") at the
// decimals, as a reader of the catalogue works it out: rounded half away from zero, no
// zero before the point (".966"). False for a decimal with an exponent, which stands
// for no printed text.
bool printedFrom(std::string_view decimal, int decimals, std::string& out) {
  out.clear();
  if (decimal.find_first_not_of("-.0123456789") != std::string_view::npos) return false;
  const bool negative = !decimal.empty() && decimal[0] == '-';
  if (negative) decimal.remove_prefix(1);
  const std::size_t point = std::min(decimal.find('.'), decimal.size());
  std::string digits(decimal.substr(0, point));
  const std::string_view fraction = decimal.substr(std::min(point + 1, decimal.size()));
  const auto places = static_cast<std::size_t>(decimals);
  digits.append(fraction.substr(0, places));
  digits.append(places - std::min(places, fraction.size()), '0');
  if (fraction.size() > places && fraction[places] >= '5') {
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[at - 1];
    }
  }
  std::string whole = digits.substr(0, digits.size() - places);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty() && places == 0) whole = "0";
  if (negative) out.push_back('-');
  out.append(whole);
  if (places > 0) out.append(".").append(digits.substr(digits.size() - places));
  return true;
}

// One cell: the stored value as a number where what is printed follows from it, else
// the table command's object of the cell.
void appendCell(std::string& json, const TableModel& model, std::size_t r, std::size_t c,
                std::string& scratch) {
  const ColumnSpec& column = model.table->columns[c];
  const PrintedValue& printed = model.printed[r][c];
  const TableCell& cell = model.rows[r][c];
  char number[32];
  std::to_chars_result end{};
  if (column.kind == ElementKind::Integer) {
    end = std::to_chars(number, number + sizeof number, cell.integer);
  } else {
    end = std::to_chars(number, number + sizeof number, cell.real);
  }
  const std::string_view text(number, static_cast<std::size_t>(end.ptr - number));
  const int decimals = column.kind == ElementKind::Integer ? 0 : column.decimals;
  if (!printed.overflow && printedFrom(text, decimals, scratch) && scratch == printed.text) {
    json.append(text);
  } else {
    json.append(compactText(cellJson(model, r, c)));
  }
}

// The terms of a kind of table on the run's basis: its rows' rule, its columns with
// the decimals each prints, its supports, and the members of each row, in order.
Json layoutJson(const TableSpec& table, const CatalogPlan& plan) {
  TableRun run = plan.run;
  run.allRows = run.allRows && !table.allRowsHelp.empty();
  const FormatOptions& options = plan.options;
  Json layout;
  layout["title"] = table.name.in(options.language);
  layout["rows"] = table.rowRule(run, options.language);
  layout["columns"] = columnsJson(table, run.basis, options);
  layout["supports"] = supportsJson(table, run.basis, options);
  Json& row = layout["row"] = Json::array();
  std::size_t shownCriteria = 0;
  for (const ShownColumn& column : shownColumns(table, options.columns)) {
    if (column.kind == ShownKind::Governing) {
      row.push_back(table.supports[column.index].key);
      continue;
    }
    const ColumnSpec& spec = table.columns[column.index];
    layout["columns"][shownCriteria++]["decimals"] =
        spec.kind == ElementKind::Integer ? 0 : spec.decimals;
    row.push_back(spec.key);
  }
  return layout;
}

class CompactJsonWriter final : public CatalogWriter {
 public:
  CompactJsonWriter(OutputDevice& out, const CatalogPlan& plan)
      : out_(out), options_(plan.options) {
    Json head;
    head["schema"] = kJsonSchema;
    head["lang"] = languageName(options_.language);
    head["column_set"] = columnSetName(options_.columns);
    head["section_unit"] = sectionJson({}, "")["unit"];
    head["basis"] = basisJson(plan.run.basis, options_.language);
    Json& layouts = head["layouts"] = Json::object();
    for (const TableSpec* table : plan.tables) {
      layouts[std::string(table->command)] = layoutJson(*table, plan);
    }
    std::string text = jsonText(head);
    text.resize(text.rfind('}'));  // the object goes on with the tables
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text.append(",\n  \"tables\": [");
    out_.write(text.data(), text.size());
  }

  void add(const TableModel& model, bool) override {
    Json entry;
    entry["table"] = model.table->command;
    Json section = sectionJson(model.section, model.nameUtf8);
    section.erase("unit");
    entry["section"] = std::move(section);
    entry["stopped"] = stoppedText(model, options_.language);
    json_.assign(first_ ? "\n    " : ",\n    ");
    first_ = false;
    json_.append(compactText(entry));
    json_.pop_back();  // its closing brace: the rows follow
    json_.append(",\"rows\":[");
    const std::vector<ShownColumn> shown = shownColumns(*model.table, options_.columns);
    for (std::size_t r = 0; r < model.rows.size(); ++r) {
      json_.append(r == 0 ? "\n      [" : ",\n      [");
      bool first = true;
      for (const ShownColumn& column : shown) {
        if (!first) json_.push_back(',');
        first = false;
        if (column.kind != ShownKind::Governing) {
          appendCell(json_, model, r, column.index, scratch_);
          continue;
        }
        const std::size_t s = column.index;
        const GoverningValue& governing = model.governing[r][s];
        // The criterion's key stands for its cell, where the row has the cell.
        if (governing.known && options_.columns != ColumnSet::Governing) {
          json_.append("\"").append(model.table->columns[governing.column].key).append("\"");
        } else {
          json_.append(compactText(governingJson(model, r, s)));
        }
      }
      json_.push_back(']');
    }
    json_.append(model.rows.empty() ? "]}" : "\n    ]}");
    out_.write(json_.data(), json_.size());
  }

  bool finish() override {
    const std::string_view end = first_ ? "]\n}\n" : "\n  ]\n}\n";
    out_.write(end.data(), end.size());
    return true;
  }

 private:
  OutputDevice& out_;
  const FormatOptions& options_;
  bool first_ = true;
  std::string json_;     // one table's text, its room kept from table to table
  std::string scratch_;  // a cell's printed text as the number gives it
};

}  // namespace

std::unique_ptr<CatalogWriter> catalogJson(OutputDevice& out, const CatalogPlan& plan) {
  return std::make_unique<CompactJsonWriter>(out, plan);
}

}  // namespace roofspan
