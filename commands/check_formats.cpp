#include "commands/check_formats.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "commands/format_fields.h"
#include "commands/text_columns.h"
#include "platform/text_codec.h"

namespace roofspan {
namespace {

using Json = nlohmann::ordered_json;

// What the output says of one criterion, the same words in every format.
struct CriterionText {
  std::string support;  // the support's key, on the first criterion of each support
  std::string key;
  std::string heading;
  std::string kind;  // deflection, stress
  std::string allowableLoad;
  std::string allowableSpan;
  std::string utilisation;  // "0.754", or "-" where there is none
  std::string result;       // OK, NG
  bool governs = false;
};

std::string thousandthsText(std::optional<std::uint64_t> thousandths) {
  if (!thousandths) return "-";
  std::string fraction = std::to_string(*thousandths % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(*thousandths / 1000) + "." + fraction;
}

const TableSpec& spanTable() { return tableSpec(TableKind::Span); }
const TableSpec& loadTable() { return tableSpec(TableKind::Load); }

CriterionText criterionText(const SupportCheck& support, std::size_t k, const DesignBasis& basis) {
  const CriterionCheck& criterion = support.criteria[k];
  const SupportSpec& spec = spanTable().supports[support.support];
  const ColumnSpec& loadColumn = spanTable().columns[criterion.column];
  const ColumnSpec& spanColumn = loadTable().columns[criterion.spanColumn];
  TableCell load;
  load.integer = criterion.allowableLoad;
  TableCell span;
  span.real = criterion.allowableSpan;
  const PrintedValue printedLoad = printedCell(loadColumn, load);
  CriterionText text;
  if (k == 0) text.support = spec.key;
  text.key = loadColumn.key;
  text.heading = columnHeading(loadColumn, basis);
  text.kind = criterionKindName(criterion.kind);
  // A load held at the integer's limit is beyond it: no number of it is true.
  text.allowableLoad = printedLoad.saturated ? "-" : printedLoad.text;
  text.allowableSpan = readableNumber(printedCell(spanColumn, span).text);
  text.utilisation = thousandthsText(criterion.thousandths);
  text.result = criterion.ok ? "OK" : "NG";
  text.governs = support.governing.known && support.governing.column == criterion.column;
  return text;
}

std::vector<CriterionText> criterionTexts(const CaseCheck& check, const DesignBasis& basis) {
  std::vector<CriterionText> texts;
  for (const SupportCheck& support : check.supports) {
    for (std::size_t k = 0; k < support.criteria.size(); ++k) {
      texts.push_back(criterionText(support, k, basis));
    }
  }
  return texts;
}

std::string caseLine(const CheckReport& report) {
  return "span " + shortestDecimal(report.query.span) + " m   load " +
         shortestDecimal(report.query.load) + " " + std::string(loadUnit(report.basis.units));
}

}  // namespace

std::string checkText(const CheckReport& report, const FormatOptions& options) {
  const DesignBasis& basis = report.basis;
  const CaseCheck& check = report.check;
  const std::string loads = "allowable load (" + std::string(loadUnit(basis.units)) + ")";
  std::vector<std::vector<std::string>> table = {
      {"support", "criterion", loads, "allowable span (m)", "utilisation", "result"}};
  for (const CriterionText& c : criterionTexts(check, basis)) {
    table.push_back({c.support, c.heading + (c.governs ? " *" : ""), c.allowableLoad,
                     c.allowableSpan, c.utilisation, c.result});
  }
  std::string text = "roofspan check: 折板の荷重・スパン照査\n";
  text += "section: " + sectionLine(sectionText(report.section)) + "\n";
  text += "basis:   " + basisLine(basis) + "\n";
  text += "case:    " + caseLine(report) + "\n\n";
  text += alignedRows(table, {false, false, true, true, true, false}, options.textCharset);
  text += "\n* governs its support (the smaller allowable load)\n";
  text += std::string("result: ") + (check.ok ? "OK" : "NG") + "\n";
  return utf8TextIn(options.textCharset, std::move(text));
}

std::string checkCsv(const CheckReport& report, const FormatOptions& options) {
  const DesignBasis& basis = report.basis;
  std::string csv(options.bom ? kUtf8ByteOrderMark : "");
  if (options.meta) {
    std::vector<MetaRow> rows = sectionAndBasisRows(report.section, basis);
    rows.push_back({"span (m)", shortestDecimal(report.query.span)});
    rows.push_back(
        {"load (" + std::string(loadUnit(basis.units)) + ")", shortestDecimal(report.query.load)});
    appendMetaRows(csv, rows);
  }
  appendCsvRow(csv, {"support", "criterion", "heading", "kind",
                     "allowable load (" + std::string(loadUnit(basis.units)) + ")",
                     "allowable span (m)", "utilisation", "result", "governing"});
  std::string support;
  for (const CriterionText& c : criterionTexts(report.check, basis)) {
    if (!c.support.empty()) support = c.support;
    appendCsvRow(csv,
                 {support, c.key, c.heading, c.kind, c.allowableLoad == "-" ? "" : c.allowableLoad,
                  c.allowableSpan, c.utilisation == "-" ? "" : c.utilisation, c.result,
                  c.governs ? "yes" : ""});
  }
  return csv;
}

namespace {

Json utilisationJson(std::optional<std::uint64_t> thousandths) {
  if (!thousandths) return nullptr;
  return static_cast<double>(*thousandths) / 1000;
}

}  // namespace

std::string checkJson(const CheckReport& report, const FormatOptions&) {
  const DesignBasis& basis = report.basis;
  const CaseCheck& check = report.check;
  Json json;
  json["section"] = sectionJson(report.section);
  json["basis"] = basisJson(basis);
  Json& given = json["case"];
  given["span"] = storedNumber(report.query.span);
  given["load"] = storedNumber(report.query.load);
  given["unit"]["span"] = "m";
  given["unit"]["load"] = loadUnit(basis.units);
  Json& supports = json["supports"] = Json::array();
  for (const SupportCheck& support : check.supports) {
    Json entry;
    entry["support"] = spanTable().supports[support.support].key;
    // Built apart: a key added to the object may move the ones before it.
    Json criteria = Json::array();
    Json governing = nullptr;
    for (std::size_t k = 0; k < support.criteria.size(); ++k) {
      const CriterionCheck& criterion = support.criteria[k];
      const CriterionText text = criterionText(support, k, basis);
      Json& item = criteria.emplace_back();
      item["key"] = text.key;
      item["heading"] = text.heading;
      item["kind"] = text.kind;
      item["allowable_load"] =
          text.allowableLoad == "-" ? Json(nullptr) : Json(criterion.allowableLoad);
      item["allowable_span"] = storedNumber(criterion.allowableSpan);
      item["allowable_span_printed"] = text.allowableSpan;
      item["utilisation"] = utilisationJson(criterion.thousandths);
      item["ok"] = criterion.ok;
      if (text.governs) governing = {{"key", text.key}, {"by", text.kind}};
    }
    entry["criteria"] = std::move(criteria);
    entry["governing"] = std::move(governing);
    entry["ok"] = support.ok;
    supports.push_back(std::move(entry));
  }
  json["ok"] = check.ok;
  return jsonText(json);
}

}  // namespace roofspan
