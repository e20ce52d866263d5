/*
 * Turns a finished CheckReport into aligned text, CSV or JSON, and into the row, case and verdict
 * strings that the text form is assembled from. Each criterion passes through criterionText, which
 * settles its wording, rounding and the "-" for a figure that cannot be given. checkRows and
 * checkCsv take those texts as one flat list over the supports, while checkJson walks the supports
 * itself so that it can nest the criteria and add unrounded numbers beside the texts. The verdicts
 * are read from the report and not worked out again here.
 */
#include "commands/check_formats.h"

#include <algorithm>
#include <cstdio>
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
  // Empty on the later criteria of a support; checkCsv takes a filled one as the start of the next
  // support.
  std::string support;  // the support's key, on the first criterion of each support
  std::string supportHeading;  // 単純梁, on the same
  std::string key;
  std::string heading;
  std::string kind;  // deflection, stress
  // "-" here or in allowableSpan means no figure can be given. checkCsv compares with exactly this
  // text to leave a cell empty, and checkJson does so to write a null load.
  std::string allowableLoad;
  std::string allowableSpan;
  std::string value;        // "δ = 7.53 mm", "σ = 843.8 kg/cm2"
  std::string limit;        // "10.00 mm", "1400.0 kg/cm2"
  std::string valueNumber;  // the figures alone
  std::string limitNumber;
  std::string unit;         // mm, kg/cm2
  std::string utilisation;  // "0.754", or "-" where there is none
  std::string result;       // OK, NG
  bool governs = false;
};

// The remainder is padded to three digits, without which 1005 would read as 1.5: 1005 % 1000 gives
// "5", padded to "005", hence "1.005"; 754 gives "0.754".
std::string thousandthsText(std::optional<std::uint64_t> thousandths) {
  if (!thousandths) return "-";
  std::string fraction = std::to_string(*thousandths % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(*thousandths / 1000) + "." + fraction;
}

// The tables cross over: a criterion's allowable load is a column of the span table and its
// allowable span a column of the load table, so criterion.column and criterion.spanColumn index
// different tables and must not be exchanged. Supports are looked up in the span table.
const TableSpec& spanTable() { return tableSpec(TableKind::Span); }
const TableSpec& loadTable() { return tableSpec(TableKind::Load); }

std::string fixed(double value, int decimals) {
  // Holds 63 characters and the terminator; snprintf cuts a longer number short instead of writing
  // past the end.
  char text[64];
  static_cast<void>(std::snprintf(text, sizeof text, "%.*f", decimals, value));
  return text;
}

// σ or δ of the case and its limit: a stress to a tenth of a kg/cm2 or a hundredth of
// a N/mm2, a deflection to a hundredth of a mm.
void valueTexts(const CriterionCheck& criterion, const DesignBasis& basis, CriterionText& text) {
  const bool stress = criterion.kind == CriterionKind::Stress;
  // Only a stress in kgf units gets one decimal: 1400 becomes "1400.0" there, while a deflection
  // of 7.526 becomes "7.53" in either system.
  const int decimals = stress && basis.units == Units::Kgf ? 1 : 2;
  text.unit = stress ? stressUnit(basis.units) : "mm";
  text.valueNumber = fixed(criterion.value, decimals);
  text.limitNumber = fixed(criterion.limit, decimals);
  text.value = std::string(stress ? "σ = " : "δ = ") + text.valueNumber + " " + text.unit;
  text.limit = text.limitNumber + " " + text.unit;
}

// k must be below support.criteria.size(). It also decides whether the support is named, so
// callers have to start each support at 0.
CriterionText criterionText(const SupportCheck& support, std::size_t k, const DesignBasis& basis) {
  const CriterionCheck& criterion = support.criteria[k];
  const SupportSpec& spec = spanTable().supports[support.support];
  const ColumnSpec& loadColumn = spanTable().columns[criterion.column];
  const ColumnSpec& spanColumn = loadTable().columns[criterion.spanColumn];
  // The bare figures are wrapped in cells so that they print by the same column rules as a table's
  // own cells.
  TableCell load;
  load.integer = criterion.allowableLoad;
  TableCell span;
  span.real = criterion.allowableSpan;
  const PrintedValue printedLoad = printedCell(loadColumn, load);
  const PrintedValue printedSpan = printedCell(spanColumn, span);
  CriterionText text;
  if (k == 0) {
    text.support = spec.key;
    text.supportHeading = spec.head;
  }
  text.key = loadColumn.key;
  text.heading = columnHeading(loadColumn, basis);
  text.kind = criterionKindName(criterion.kind);
  // A load held at the integer's limit is beyond it: no number of it is true.
  text.allowableLoad = printedLoad.saturated ? "-" : printedLoad.text;
  text.allowableSpan = printedSpan.overflow ? "-" : readableNumber(printedSpan.text);
  valueTexts(criterion, basis, text);
  text.utilisation = thousandthsText(criterion.thousandths);
  text.result = criterion.ok ? "OK" : "NG";
  // Without a known governing criterion none is marked, whatever column the unset result holds.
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

// The basis as the check states it: E, fb, the deflection limits, self-weight.
std::string basisText(const DesignBasis& basis) {
  const std::string unit(stressUnit(basis.units));
  std::string line = "E = " + basisNumber(shownModulus(basis)) + " " + unit + "   fb = " +
                     basisNumber(shownStress(basis)) + " " + unit + "   たわみ L/" +
                     std::to_string(basis.deflection) + "、片持ち梁 L/" +
                     std::to_string(basis.cantileverDeflection);
  if (basis.units == Units::Si) line += "   g = 9.80665 m/s2";
  return line + "   自重は含まない";
}

// Prints the span and load as shortest decimals, not to a fixed number of places as the computed
// values are.
std::string caseText(const CheckReport& report) {
  return "スパン " + shortestDecimal(report.query.span) + " m   荷重 " +
         shortestDecimal(report.query.load) + " " + std::string(loadUnit(report.basis.units));
}

std::string supportVerdicts(const CaseCheck& check) {
  std::string line;
  for (const SupportCheck& support : check.supports) {
    if (!line.empty()) line += "   ";
    line += std::string(spanTable().supports[support.support].head) + " " +
            (support.ok ? "OK" : "NG");
  }
  return line;
}

}  // namespace

std::vector<std::string> checkCaseLines(const CheckReport& report) {
  return {"断面:     " + sectionLine(sectionText(report.section), report.thicknessGiven),
          "設計条件: " + basisText(report.basis), "照査:     " + caseText(report)};
}

std::string checkVerdict(const CheckReport& report) {
  const CaseCheck& check = report.check;
  std::string verdict = "支持条件ごとの判定: " + supportVerdicts(check);
  // The overall line appears only when supports were asked for; otherwise the verdicts per support
  // stand alone.
  if (check.asked) verdict += std::string("\n判定: ") + (check.ok ? "OK" : "NG");
  return verdict;
}

// Eight cells to a row, in the order of the headings in checkText; a column added here needs a
// heading and an alignment flag there. The support's heading is blank after its first row, and "
// *" marks the governing criterion that the footnote in checkText explains.
std::vector<std::vector<std::string>> checkRows(const CheckReport& report) {
  std::vector<std::vector<std::string>> rows;
  for (const CriterionText& c : criterionTexts(report.check, report.basis)) {
    rows.push_back({c.supportHeading, c.heading + (c.governs ? " *" : ""), c.allowableLoad,
                    c.allowableSpan, c.value, c.limit, c.utilisation, c.result});
  }
  return rows;
}

std::string checkText(const CheckReport& report, const FormatOptions& options) {
  const DesignBasis& basis = report.basis;
  std::vector<std::vector<std::string>> table = {
      {"支持条件", "照査項目", "許容荷重 (" + std::string(loadUnit(basis.units)) + ")",
       "許容スパン (m)", "算定値", "許容値", "検定比", "判定"}};
  for (std::vector<std::string>& row : checkRows(report)) table.push_back(std::move(row));
  std::string text = "roofspan check: 折板の荷重・スパン照査\n";
  for (const std::string& line : checkCaseLines(report)) text += line + "\n";
  text += "\n";
  text += alignedRows(table, {false, false, true, true, true, true, true, false},
                      options.textCharset);
  text += "\n* 支持条件ごとに決定する照査項目（許容荷重の小さい方）\n";
  text += "検定比: (スパン / 許容スパン)^3（たわみ）、^2（応力）\n";
  text += checkVerdict(report) + "\n";
  // Converted last, once the whole text is put together in UTF-8.
  return utf8TextIn(options.textCharset, std::move(text));
}

std::string checkCsv(const CheckReport& report, const FormatOptions& options) {
  const DesignBasis& basis = report.basis;
  std::string csv(options.bom ? kUtf8ByteOrderMark : "");
  if (options.meta) {
    std::vector<MetaRow> rows = sectionAndBasisRows(report.section, basis);
    if (!report.thicknessGiven) {
      // A report without a given thickness must not state one. The row is found by its exact key,
      // which has to stay the same as the one sectionAndBasisRows writes.
      std::erase_if(rows, [](const MetaRow& row) { return row.key == "t (mm)"; });
    }
    rows.push_back({"span (m)", shortestDecimal(report.query.span)});
    rows.push_back(
        {"load (" + std::string(loadUnit(basis.units)) + ")", shortestDecimal(report.query.load)});
    appendMetaRows(csv, rows);
  }
  appendCsvRow(csv, {"support", "criterion", "heading", "kind",
                     "allowable load (" + std::string(loadUnit(basis.units)) + ")",
                     "allowable span (m)", "value", "limit", "unit", "utilisation", "result",
                     "governing", "support result"});
  // Carried from row to row, so that every CSV row names its support and that support's result and
  // can be sorted or filtered alone.
  std::string support;
  std::string supportResult;
  std::size_t next = 0;
  for (const CriterionText& c : criterionTexts(report.check, basis)) {
    if (!c.support.empty()) {
      support = c.support;
      // next moves on once for each named support, which keeps it in step with check.supports as
      // long as every support has a criterion and a key that is not empty.
      supportResult = report.check.supports[next++].ok ? "OK" : "NG";
    }
    appendCsvRow(csv, {support, c.key, c.heading, c.kind,
                       c.allowableLoad == "-" ? "" : c.allowableLoad,
                       c.allowableSpan == "-" ? "" : c.allowableSpan, c.valueNumber,
                       c.limitNumber, c.unit, c.utilisation == "-" ? "" : c.utilisation,
                       c.result, c.governs ? "yes" : "", supportResult});
  }
  return csv;
}

namespace {

// Null where there is no utilisation; otherwise 754 becomes 0.754, the same three places as the
// text shows.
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
  if (!report.thicknessGiven) json["section"]["t"] = nullptr;
  json["basis"] = basisJson(basis);
  // This reference is used up before "supports" is added to json, since a new key may move the
  // values already there. The supports reference below is likewise finished with before "ok" is
  // added.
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
    // Stays null when no criterion governs.
    Json governing = nullptr;
    for (std::size_t k = 0; k < support.criteria.size(); ++k) {
      const CriterionCheck& criterion = support.criteria[k];
      const CriterionText text = criterionText(support, k, basis);
      Json& item = criteria.emplace_back();
      item["key"] = text.key;
      item["heading"] = text.heading;
      item["kind"] = text.kind;
      // The text decides whether the load is null, but the number written is the criterion's own
      // integer.
      item["allowable_load"] =
          text.allowableLoad == "-" ? Json(nullptr) : Json(criterion.allowableLoad);
      // The span is given twice: the stored number, and the text as printed, which may be "-".
      item["allowable_span"] = storedNumber(criterion.allowableSpan);
      item["allowable_span_printed"] = text.allowableSpan;
      item["value"] = criterion.value;
      item["coefficient"] = criterion.coefficient;
      item["limit"] = criterion.limit;
      item["unit"] = text.unit;
      item["utilisation"] = utilisationJson(criterion.thousandths);
      item["ok"] = criterion.ok;
      if (text.governs) governing = {{"key", text.key}, {"by", text.kind}};
    }
    entry["criteria"] = std::move(criteria);
    entry["governing"] = std::move(governing);
    entry["ok"] = support.ok;
    supports.push_back(std::move(entry));
  }
  // A verdict of the case only where supports were asked for.
  json["ok"] = check.asked ? Json(check.ok) : Json(nullptr);
  return jsonText(json);
}

}  // namespace roofspan
